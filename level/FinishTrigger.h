#pragma once
// The end of the level: the character touching it wins.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace nilo {

class FinishTrigger : public engine::Component {
public:
    bool isBasicAnimationOn = true;
    engine::Event<bool> OnFinishReached;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace nilo
