#pragma once
// The trigger behind the heroine that takes back platforms that have scrolled past (or that a
// respawn swept away) and appends them to the pool again, so a small stock serves a whole level.
#include "engine/core/component.h"
#include "placement/PoolRef.h"

namespace nilo {

class PlatformReuser : public engine::Component {
public:
    PoolRef platformSet;  // taken when first active

    void OnFirstActive() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace nilo
