#pragma once
// The running count of snowflakes on the level interface. It keeps its own count, following the
// pick-up events, and gives the counter's animator "OnAdd" at each one.
#include <string>

#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class UIText;
}  // namespace engine

namespace nilo {

class CollectableController;

class CollectableUI : public engine::Component {
public:
    // Designer-set.
    engine::Ref<CollectableController> collectables;  // else the counter's singleton
    engine::Ref<engine::UIText> snowCount;
    engine::Ref<engine::UIText> x;  // shown beside the count
    engine::Ref<engine::Animator> snowAnimator;  // else the one on this object
    int count = 0;

    // Shows newText in place of the count and hides the x (the rating's "50%" and "100%").
    void SetText(const std::string& newText);
    bool IsXEnabled() const;
    void SetXEnabled(bool enabled);
    void OnCurrencyAddHandler();

    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::Subscription currencyAdded_;
};

}  // namespace nilo
