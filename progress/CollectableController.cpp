/*
 * Counts collectables for the level through a single instance; a component that fails to claim the
 * singleton destroys itself.
 */
#include "progress/CollectableController.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/singleton.h"

namespace nilo {

NILO_COMPONENT(CollectableController) {}

CollectableController::~CollectableController() { engine::ReleaseSingleton(singleton, this); }

void CollectableController::OnCreate() {
    if (!engine::ClaimSingleton(singleton, this)) GetEngine().Destroy(this);
}

void CollectableController::OnDestroyed() { engine::ReleaseSingleton(singleton, this); }

void CollectableController::CountCollectable() { ++totalAmount; }

void CollectableController::AddCurrency() {
    // Raised before the event, so a subscriber that reads the count sees this pick-up included.
    ++currencyAmount;
    OnCurrencyAdded.Raise();
}

}  // namespace nilo
