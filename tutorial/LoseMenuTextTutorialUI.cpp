/*
 * Counts how often its hints are shown and retires once the stored count reaches the limit.
 * OnCreate loads the count and either destroys the component or leaves it in place. From then on
 * enabling raises the count in memory and disabling writes it to the store.
 */
#include "tutorial/LoseMenuTextTutorialUI.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/storage/saved_game_store.h"
#include "common/GlobalParams.h"

namespace nilo {

NILO_COMPONENT(LoseMenuTextTutorialUI) {
    type.Field("objectsToDisable", &LoseMenuTextTutorialUI::objectsToDisable)
        .Field("maxShowCount", &LoseMenuTextTutorialUI::maxShowCount);
}

// The store writes its one binary layout, so there is no serializer to choose here.
void LoseMenuTextTutorialUI::OnCreate() {
    createdFrame_ = engine::Time::FrameCount();
    if (objectsToDisable.empty()) {
        // Set before Destroy, so an enable or disable that still arrives neither counts nor saves.
        removed_ = true;
        GetEngine().Destroy(this);
        return;
    }
    engine::SavedGameStore store(GetEngine().DataFolder());
    const std::string& key = GlobalParams::SAVE_PARAMS_LOSEPANELUITUTORIAL_COUNT;
    if (store.Exists(key)) showCount = store.LoadInt(key).value_or(0);
    // With a limit of 3, stored counts 0 to 2 keep the hints and 3 hides them.
    if (showCount < maxShowCount) return;
    for (auto& hint : objectsToDisable)
        if (engine::SceneObject* o = hint.Get()) o->SetActive(false);
    removed_ = true;
    GetEngine().Destroy(this);
}

void LoseMenuTextTutorialUI::OnEnabled() {
    if (removed_ || engine::Time::FrameCount() == createdFrame_) return;
    counted_ = true;
    if (showCount < maxShowCount) ++showCount;
}

void LoseMenuTextTutorialUI::OnDisabled() {
    if (removed_ || !counted_) return;
    counted_ = false;
    if (showCount <= maxShowCount)
        engine::SavedGameStore(GetEngine().DataFolder()).SaveInt(GlobalParams::SAVE_PARAMS_LOSEPANELUITUTORIAL_COUNT, showCount);
}

}  // namespace nilo
