#pragma once
// A deadly region: the character touching it dies (on an obstacle, or in the wind).
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace nilo {

class KillZone : public engine::Component {
public:
    static inline engine::Event<bool> OnKilled;
    bool isObstacle = true;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace nilo
