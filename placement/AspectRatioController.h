#pragma once
// Adapts the level and strip cameras to screens narrower than 16:10: both show a little more, and the
// strip stands one unit higher.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

namespace nilo {

class AspectRatioController : public engine::Component {
public:
    engine::Ref<engine::Camera> levelCamera;     // designer-set; this object's camera when empty
    engine::Ref<engine::Camera> platformCamera;  // designer-set; any other camera when empty

    static constexpr float kNarrowAspect = 1.6f;
    static constexpr float kSizeFactor = 1.2f;

    void OnCreate() override;
};

}  // namespace nilo
