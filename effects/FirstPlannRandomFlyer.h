#pragma once
// The foreground flyer: every 10 to 25 seconds of game time a big dark picture (a leaf in the wind)
// sweeps in from beyond the right edge of the screen toward the heroine, shrinking from three times
// its size to nothing as it reaches her, then hides off screen until its next pass.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/random.h"
#include "engine/core/vec.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace nilo {

class FirstPlannRandomFlyer : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> picture;
    float minTime = 10;
    float maxTime = 25;
    float speed = 25;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::SceneObject> nilo;
    engine::Ref<engine::SceneObject> picTrans;
    float showInterval = 0;
    float width = 0;
    float distnaceX = -1;
    engine::Vec3 startPos;
    float distnaceY = -1;

    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    engine::Random random_;  // its own stream: reseeding it touches no other draw
    void Hide();
};

}  // namespace nilo
