#pragma once
// The comic transition's ripple: while enabled, the pages it is given sway in a small travelling
// wave (each page a little behind the one before), as if seen through water; disabled, they rest
// where they were.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace nilo {

class RippleEffect : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> targets;  // objects with a UIRect
    float amplitude = 10;  // virtual units
    float wavesPerSecond = 1.5f;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    std::vector<engine::Vec2> rest_;
    float time_ = 0;
};

}  // namespace nilo
