#pragma once
// A glass flask's eye that watches her: every physics step the pupil points from the eyeball toward
// the heroine, never leaving a circle of `EyeRadius` around the eyeball's centre.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace nilo {

class FlaskEyeAnimation : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Pupil;
    // Found once for all eyes (the object tagged "Player"), forgotten when an eye goes.
    static inline engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> Eyeball;
    float EyeRadius = 1;

    // Where the pupil goes for an eyeball at `eye` looking at `target`.
    static engine::Vec3 PupilPosition(engine::Vec3 eye, engine::Vec3 target, float radius);

    void OnFirstActive() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
};

}  // namespace nilo
