#include "effects/FlaskEyeAnimation.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "common/GlobalParams.h"

namespace nilo {

NILO_COMPONENT(FlaskEyeAnimation) {
    type.Field("Pupil", &FlaskEyeAnimation::Pupil)
        .Field("Eyeball", &FlaskEyeAnimation::Eyeball)
        .Field("EyeRadius", &FlaskEyeAnimation::EyeRadius);
}

engine::Vec3 FlaskEyeAnimation::PupilPosition(engine::Vec3 eye, engine::Vec3 target, float radius) {
    // Flat distance only: the flasks stand at a backdrop depth, and the gap in z to her would
    // otherwise eat up the whole radius and freeze the pupil in the middle.
    engine::Vec3 v{target.x - eye.x, target.y - eye.y, 0};
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > radius && length > 0) v = v * (radius / length);
    return {eye.x + v.x, eye.y + v.y, eye.z};
}

void FlaskEyeAnimation::OnFirstActive() {
    if (!player) player = GetEngine().FindWithTag(GlobalParams::TAG_PLAYER);
}

void FlaskEyeAnimation::OnPhysicsStep() {
    engine::SceneObject* target = player.Get();
    engine::SceneObject* pupil = Pupil.Get();
    engine::SceneObject* eyeball = Eyeball.Get();
    if (!target || !pupil || !eyeball) return;
    const engine::Vec3 eye = eyeball->GetTransform().Position();
    engine::Vec3 at = PupilPosition(eye, target->GetTransform().Position(), EyeRadius);
    // The pupil stays on its own drawing plane; only the flat direction counts.
    at.z = pupil->GetTransform().Position().z;
    pupil->GetTransform().SetPosition(at);
}

void FlaskEyeAnimation::OnDestroyed() { player = {}; }

}  // namespace nilo
