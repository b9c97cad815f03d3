#pragma once
// A pulse: the object's scale swings between `baseScaleCoef` and `targetScaleCoef` times its scale
// at creation, one swing every `loopTime` ÷ 2 seconds of game time (the waits between steps may run
// on real time, so a menu over a paused game still breathes in step with its frames).
#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace nilo {

class LoopScale : public engine::Component {
public:
    engine::Vec3 baseScaleCoef{1, 1, 1};
    engine::Vec3 targetScaleCoef{1.3f, 1.3f, 1.3f};
    float loopTime = 2;
    bool isRealtime = true;
    engine::Vec3 startScale, endScale;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Routine Pulse();
};

}  // namespace nilo
