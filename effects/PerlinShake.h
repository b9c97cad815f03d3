#pragma once
// Shakes its scene object with smooth noise (by moving or turning it) or shifts the main camera's
// view sideways. A shake is asked for by setting one of the test flags; the next frame picks it up,
// runs it for `duration` seconds of game time along the `damper` curve and then puts things back.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/math/animation_curve.h"

namespace engine {
class Camera;
}

namespace nilo {

class PerlinShake : public engine::Component {
public:
    PerlinShake();

    // Designer-set.
    float duration = 2;
    float speed = 20;
    float magnitude = 2;
    // Strength over the shake's normalised time; empty means full strength throughout.
    engine::AnimationCurve damper;

    // Requests, taken one per frame: position first, then rotation, then projection.
    bool testPosition = false;
    bool testRotation = false;
    bool testProjection = false;

    engine::Vec3 originalPos{};
    float originalRot = 0;  // degrees about z: our world turns in the plane only

    // magnitude × damper(normalised time): the full swing at that moment of a shake.
    float StrengthAt(float normalisedTime) const;
    // The swing applied in the last shaken frame (0 when no shake ran yet).
    float LastStrength() const { return lastStrength_; }
    bool IsShaking() const { return shaking_; }

    void OnEnabled() override;
    void OnFrame() override;

private:
    enum class Kind { Position, Rotation, Projection };
    engine::Routine Shake(Kind kind);
    void StopShakes();

    float lastStrength_ = 0;
    bool shaking_ = false;
    // Where the main camera stood before a projection shake slid it: kept until a projection shake
    // ends, so one started during another still brings the camera back there.
    engine::Ref<engine::Camera> slidCamera_;
    engine::Vec3 cameraRest_{};
};

}  // namespace nilo
