/*
 * When the base class starts the effect, the strip picks and blocks an offer and the marker is
 * placed on it; when the effect ends, the strip lifts the block and the marker is hidden.
 */
#include "platforms/BlockerBoost.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/Platform.h"

namespace nilo {

NILO_COMPONENT(BlockerBoost) { type.Base("BaseBoost").Field("blockIndicator", &BlockerBoost::blockIndicator); }

void BlockerBoost::OnFirstActive() {
    // The base call makes the respawn subscription; without it a respawn would not cancel the
    // block.
    BaseBoost::OnFirstActive();
    elementPlacer = GetEngine().FindComponent<ElementSetPlacerUI>();
}

void BlockerBoost::EnableBoostLogic() {
    ElementSetPlacerUI* strip = elementPlacer.Get();
    platfTransform = strip ? strip->BlockRandomPlatform() : nullptr;
    engine::SceneObject* marker = blockIndicator.Get();
    // With no marker the offer is still blocked, only without a sign on it.
    if (!platfTransform || !marker) return;
    marker->SetActive(true);
    const Platform* offer = platfTransform->Object().GetComponent<Platform>();
    engine::Transform& m = marker->GetTransform();
    // The platform's own centre is preferred; its transform position serves when it has no
    // Platform component.
    m.SetPosition(offer ? offer->GetPlatformCenter() : platfTransform->Position());
    // As the offer's child the marker follows it when the strip moves it.
    m.SetParent(platfTransform, true);
}

void BlockerBoost::DisableBoostLogic() {
    if (ElementSetPlacerUI* strip = elementPlacer.Get()) strip->UnBlockRandomPlatform();
    if (engine::SceneObject* marker = blockIndicator.Get()) marker->SetActive(false);
}

}  // namespace nilo
