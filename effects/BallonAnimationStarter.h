#pragma once
// A balloon that starts drifting after a delay of game time, fixed or (with `isRandomStart`) a
// random part of a second drawn from its x position, so a row of balloons does not move in step.
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class BallonAnimationStarter : public engine::Component {
public:
    float startDelay = 3;
    engine::Ref<engine::Animator> anim;  // else the one on this object
    bool isRandomStart = false;

    void OnFirstActive() override;
};

}  // namespace nilo
