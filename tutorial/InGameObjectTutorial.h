#pragma once
// A hint that belongs to one collectable of the level: it goes away when that collectable is taken.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace nilo {

class Collectable;

class InGameObjectTutorial : public engine::Component {
public:
    // Designer-set.
    engine::Ref<Collectable> collectable;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnCollectedHandler();

    engine::Subscription collectedSub_;
};

}  // namespace nilo
