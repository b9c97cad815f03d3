#pragma once
// A deadly region: the character touching it dies (on an obstacle, or in the wind).
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace nilo {

class KillZone : public engine::Component {
public:
    static inline engine::Event<bool> OnKilled;
    // Raised with `cause` next to OnKilled, so the player can be told what took her.
    static inline engine::Event<std::string> OnKilledBecause;
    bool isObstacle = true;
    std::string cause;  // designer-set text key of what took her ("death.fell"); may be empty
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace nilo
