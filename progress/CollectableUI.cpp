/*
 * Shows the number of pick-ups and plays an animation for each, following the controller's event
 * from first activation until destruction.
 */
#include "progress/CollectableUI.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_text.h"
#include "progress/CollectableController.h"

namespace nilo {

NILO_COMPONENT(CollectableUI) {
    type.Field("collectables", &CollectableUI::collectables)
        .Field("snowCount", &CollectableUI::snowCount)
        .Field("x", &CollectableUI::x)
        .Field("snowAnimator", &CollectableUI::snowAnimator);
}

void CollectableUI::OnFirstActive() {
    if (!collectables) collectables = CollectableController::singleton;
    if (!snowAnimator) snowAnimator = GetComponent<engine::Animator>();
    if (auto* c = collectables.Get()) currencyAdded_ = c->OnCurrencyAdded.Subscribe(this, &CollectableUI::OnCurrencyAddHandler);
}

void CollectableUI::OnDestroyed() { currencyAdded_.Reset(); }

void CollectableUI::OnCurrencyAddHandler() {
    // Counts the events itself instead of reading the controller's currencyAmount, so the number
    // shown depends on being subscribed before the first pick-up.
    ++count;
    if (auto* t = snowCount.Get()) t->SetText(std::to_string(count));
    if (auto* a = snowAnimator.Get()) a->SetTrigger("OnAdd");
}

void CollectableUI::SetText(const std::string& newText) {
    // Leaves count untouched, so the next pick-up overwrites this text with the running number.
    if (auto* t = snowCount.Get()) t->SetText(newText);
    SetXEnabled(false);
}

bool CollectableUI::IsXEnabled() const {
    auto* t = x.Get();
    // An unset x reads as disabled.
    return t && t->Object().ActiveSelf();
}

void CollectableUI::SetXEnabled(bool enabled) {
    if (auto* t = x.Get()) t->Object().SetActive(enabled);
}

}  // namespace nilo
