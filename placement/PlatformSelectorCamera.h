#pragma once
// Frames the strip camera on the selection strip, and keeps the strip's right edge on screen.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {
class Camera;
}

namespace nilo {

class PlatformSelectorCamera : public engine::Component {
public:
    engine::Vec3 newPosition{};  // overwritten when first active
    // Designer-set.
    engine::Vec3 offset{-7, 3, -1};
    float platformWidth = 3;
    engine::Ref<engine::Camera> platfCam;
    // Narrow screens raise the strip by one unit (AspectRatioController).
    float addYOffset = 0;

    void OnFirstActive() override;
    // Sets the camera on the strip again for the screen as it is now (the window was resized).
    void Place();

private:
    bool offsetApplied_ = false;
};

}  // namespace nilo
