/*
 * Dresses one button of the level grid and answers its taps. The grid calls SetlevelInfo once per
 * new button; the id and open flag kept there decide what a later press or click does. Two input
 * paths meet here: the button's press method starts the level, while the pointer click only
 * reports a locked one.
 */
#include "scenes/LevelGridElementUI.h"

#include <string>

#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(LevelGridElementUI) {
    type.Field("levelText", &LevelGridElementUI::levelText)
        .Field("levelButton", &LevelGridElementUI::levelButton)
        .Field("lockImage", &LevelGridElementUI::lockImage)
        .Field("tutorialMark", &LevelGridElementUI::tutorialMark)
        .Field("stars", &LevelGridElementUI::stars)
        .Field("levelID", &LevelGridElementUI::levelID)
        .Method("OnElementPressed", &LevelGridElementUI::OnElementPressed);
}

void LevelGridElementUI::SetlevelInfo(bool isOpen, int levelId, int levelNumber, int rating) {
    levelID = levelId;
    isOpen_ = isOpen;
    if (engine::UIButton* b = levelButton.Get()) b->interactable = isOpen;
    if (engine::UIRect* lock = lockImage.Get()) lock->Object().SetActive(!isOpen);
    const bool numbered = levelNumber > 0;
    if (engine::UIText* t = levelText.Get()) t->SetText(isOpen && numbered ? std::to_string(levelNumber) : std::string());
    if (engine::UIRect* mark = tutorialMark.Get()) mark->Object().SetActive(isOpen && !numbered);
    for (size_t k = 0; k < stars.size(); ++k) {
        engine::UIRect* star = stars[k].Get();
        if (!star) continue;
        star->Object().SetActive(isOpen);
        if (!isOpen) continue;
        const auto& children = star->GetTransform().Children();
        // Stars from index rating up lose their filled image: rating 2 of three stars hides only
        // the child of stars[2]. Filled images are only switched off here, so the template must
        // have them active.
        if (!children.empty() && static_cast<int>(k) >= rating) children.front()->Object().SetActive(false);
    }
}

void LevelGridElementUI::OnElementPressed() { ZorimSceneManager::LoadLevelByID(levelID); }

// The button itself stays silent when locked; the click still reaches this handler.
void LevelGridElementUI::OnPointerClick(const engine::PointerEventData&) {
    // isOpen_ starts false, so a click before SetlevelInfo counts as locked.
    if (!isOpen_ && !OnLockedLevelPressed.Empty()) OnLockedLevelPressed.Raise();
}

}  // namespace nilo
