#include "effects/PerlinShake.h"

#include "effects/AnimationCurveField.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/math/perlin_noise.h"
#include "engine/render/camera.h"

namespace nilo {

NILO_COMPONENT(PerlinShake) {
    type.Field("duration", &PerlinShake::duration)
        .Field("speed", &PerlinShake::speed)
        .Field("magnitude", &PerlinShake::magnitude)
        .Field("damper", &PerlinShake::damper)
        .Field("testPosition", &PerlinShake::testPosition)
        .Field("testRotation", &PerlinShake::testRotation)
        .Field("testProjection", &PerlinShake::testProjection);
}

// Full strength at first, about a third at 90 % of the time, then a quick fall to nothing.
PerlinShake::PerlinShake()
    : damper(std::vector<engine::Keyframe>{{0, 1, 0, 0}, {0.9f, 0.33f, -2, -2}, {1, 0, -5.65f, -5.65f}}) {}

float PerlinShake::StrengthAt(float normalisedTime) const {
    return magnitude * (damper.Empty() ? 1.0f : damper.Evaluate(normalisedTime));
}

// Position and rotation shakes start from this pose and write it back at the end, so a change
// other code made to the shaken value since enabling is overwritten.
void PerlinShake::OnEnabled() {
    originalPos = GetTransform().LocalPosition();
    originalRot = GetTransform().LocalRotation();
}

// A stopped routine never reaches its own closing lines, so the flag is cleared here.
void PerlinShake::StopShakes() {
    StopAllRoutines();
    shaking_ = false;
}

void PerlinShake::OnFrame() {
    // Each flag is cleared as it is taken, so one request gives one shake. With position and
    // rotation both set, the position shake starts first and the next frame's rotation request
    // cuts it off.
    if (testPosition) {
        testPosition = false;
        StopShakes();
        StartRoutine(Shake(Kind::Position));
    } else if (testRotation) {
        testRotation = false;
        StopShakes();
        StartRoutine(Shake(Kind::Rotation));
    } else if (testProjection) {
        testProjection = false;
        StopShakes();
        StartRoutine(Shake(Kind::Projection));
    }
}

engine::Routine PerlinShake::Shake(Kind kind) {
    shaking_ = true;
    // The view shift of a projection shake is measured from where the camera stood before any
    // projection shake slid it (on this object, from where the object rests).
    engine::Camera* camera = kind == Kind::Projection ? engine::Camera::Main() : nullptr;
    engine::Ref<engine::Camera> cameraRef = camera;
    if (camera && slidCamera_.Get() != camera) {
        cameraRest_ = &camera->Object() == &Object() ? originalPos : camera->GetTransform().LocalPosition();
        slidCamera_ = camera;
    }
    const engine::Vec3 cameraRest = cameraRest_;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::DeltaTime();
        const float s = StrengthAt(elapsed / duration);
        lastStrength_ = s;
        // The level's own time: the same shake at the same moment of a level, whatever came before it.
        const float t = engine::Time::TimeSinceLevelLoad();
        const float p = engine::PerlinNoise(t * speed, 0);
        const float q = engine::PerlinNoise(0, t * speed);
        const float dx = s * p - s / 2, dy = s * q - s / 2;
        switch (kind) {
            case Kind::Position:
                GetTransform().SetLocalPosition(originalPos + engine::Vec3{dx, dy, 0});
                break;
            case Kind::Rotation: {
                const float r = engine::PerlinNoise(0.5f, t * speed * 0.5f);
                GetTransform().SetLocalRotation(originalRot + (s * r - s / 2));
                break;
            }
            case Kind::Projection:
                // An orthographic view has no lens to skew; sliding the view by the same near-plane
                // units is what the skew amounts to for a flat world.
                if (auto* cam = cameraRef.Get()) cam->GetTransform().SetLocalPosition(cameraRest + engine::Vec3{dx, dy, 0});
                break;
        }
        co_await engine::NextFrame();
    }
    switch (kind) {
        case Kind::Position: GetTransform().SetLocalPosition(originalPos); break;
        case Kind::Rotation: GetTransform().SetLocalRotation(originalRot); break;
        case Kind::Projection:
            if (auto* cam = cameraRef.Get()) cam->GetTransform().SetLocalPosition(cameraRest);
            slidCamera_ = nullptr;
            break;
    }
    shaking_ = false;
}

}  // namespace nilo
