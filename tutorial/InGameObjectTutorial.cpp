/*
 * Subscribes on enable to its collectable's OnCollected event and switches its own object off when
 * that fires; disabling drops the subscription.
 */
#include "tutorial/InGameObjectTutorial.h"

#include "engine/core/reflection.h"
#include "progress/Collectable.h"

namespace nilo {

NILO_COMPONENT(InGameObjectTutorial) { type.Field("collectable", &InGameObjectTutorial::collectable); }

void InGameObjectTutorial::OnEnabled() {
    // With no collectable to resolve, nothing is subscribed.
    if (Collectable* c = collectable.Get()) collectedSub_ = c->OnCollected.Subscribe(this, &InGameObjectTutorial::OnCollectedHandler);
}

void InGameObjectTutorial::OnDisabled() { collectedSub_.Reset(); }

void InGameObjectTutorial::OnCollectedHandler() { Object().SetActive(false); }

}  // namespace nilo
