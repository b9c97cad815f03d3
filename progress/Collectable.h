#pragma once
// One collectable (a snowflake): counted into the level's total when it first becomes active,
// picked up once when the character touches it.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace nilo {

class Collectable : public engine::Component {
public:
    engine::Event<> OnCollected;

    void OnFirstActive() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace nilo
