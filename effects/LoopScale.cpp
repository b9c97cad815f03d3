/*
 * Pulses an object's scale between two multiples of its own scale, in a routine that lives only
 * while the component is enabled.
 */
#include "effects/LoopScale.h"

#include <utility>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace nilo {

NILO_COMPONENT(LoopScale) {
    type.Field("baseScaleCoef", &LoopScale::baseScaleCoef)
        .Field("targetScaleCoef", &LoopScale::targetScaleCoef)
        .Field("loopTime", &LoopScale::loopTime)
        .Field("isRealtime", &LoopScale::isRealtime);
}

namespace {
engine::Vec3 Times(engine::Vec3 a, engine::Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
}  // namespace

// Both ends are taken once, at creation; taking them on each enable would multiply a scale already
// changed by the pulse.
void LoopScale::OnCreate() {
    const engine::Vec3 scale = GetTransform().LocalScale();
    startScale = Times(scale, baseScaleCoef);
    endScale = Times(scale, targetScaleCoef);
}

void LoopScale::OnEnabled() { StartRoutine(Pulse()); }
void LoopScale::OnDisabled() { StopAllRoutines(); }

engine::Routine LoopScale::Pulse() {
    float remaining = loopTime;
    while (true) {
        if (remaining >= 0 && loopTime > 0) {
            const float dt = engine::Time::DeltaTime();
            const float t = 1 - remaining / loopTime;
            GetTransform().SetLocalScale(startScale + (endScale - startScale) * t);
            // Counts down twice the time waited, so one way takes about half of loopTime: with 2
            // s, about 1 s there and 1 s back.
            remaining -= 2 * dt;
            // At time scale 0 the step is 0: wait a frame so the loop does not spin on the spot.
            if (dt <= 0) co_await engine::NextFrame();
            else if (isRealtime) co_await engine::WaitRealSeconds(dt);
            else co_await engine::WaitSeconds(dt);
        } else {
            // One way is done: swapping the ends makes the same formula run backwards.
            remaining = loopTime;
            std::swap(startScale, endScale);
            co_await engine::NextFrame();
        }
    }
}

}  // namespace nilo
