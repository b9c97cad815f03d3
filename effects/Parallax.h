#pragma once
// The backdrop's depth: every background layer (and the copy that makes it wrap) slides left each
// physics step at `speed` scaled by 100 ÷ its z, so nearer layers pass faster. The layers stand
// still whenever the level says the world is idle (before the run, in a respawn wait, paused).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class Parallax : public engine::Component {
public:
    // Designer-set.
    std::vector<engine::Ref<engine::SceneObject>> backgrounds;
    float speed = -10;
    float smoothing = 1;

    // One per background, from its z when first active.
    std::vector<float> parallaxScales;

    // The depth scale of a layer at z: a layer at z = 50 moves twice as fast as one at z = 100.
    static float DepthScale(float z);

    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    void Slide(engine::SceneObject& layer, float scale, float step) const;
};

}  // namespace nilo
