#include "progress/Collectable.h"

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "progress/CollectableController.h"

namespace nilo {

NILO_COMPONENT(Collectable) {}

void Collectable::OnFirstActive() {
    if (auto* counter = CollectableController::singleton) counter->CountCollectable();
}

void Collectable::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    // Two triggers on one flake may report in the same pass; it is picked up only once.
    if (!Object().ActiveSelf()) return;
    if (auto* counter = CollectableController::singleton) counter->AddCurrency();
    OnCollected.Raise();
    Object().SetActive(false);
}

}  // namespace nilo
