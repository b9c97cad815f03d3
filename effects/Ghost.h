#pragma once
// A ghost in the backdrop that now and then wavers: after a random 10 to 25 seconds of game time it
// triggers its fluctuation (unless it is already fluctuating), then waits anew.
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/random.h"

namespace nilo {

class Ghost : public engine::Component {
public:
    engine::Ref<engine::Animator> ghostAnimator;  // else the one on this object
    float minTime = 10;
    float maxTime = 25;
    std::string startAnimatonVar = "StartFluctuation";
    float interval = 0;  // the wait before the next fluctuation

    void OnFirstActive() override;
    void Animate();

private:
    engine::Random random_;  // its own stream: reseeding it touches no other draw
    void ScheduleNext();
};

}  // namespace nilo
