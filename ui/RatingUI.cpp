/*
 * Works out the stars when the level finishes, passes them to the animator and then follows the
 * animation by its state names. OnCreate finds what the designer left unset and subscribes to the
 * finish. The finish handler stores the count, announces it and sets the animator's parameters,
 * which OnFrame reads back to decide what the counter says as each slot fills.
 */
#include "ui/RatingUI.h"

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_text.h"
#include "level/LevelManager.h"
#include "progress/CollectableController.h"
#include "progress/CollectableUI.h"
#include "progress/LifeController.h"
#include "progress/LifeUI.h"

namespace nilo {

NILO_COMPONENT(RatingUI) {
    type.Field("lifeUI", &RatingUI::lifeUI)
        .Field("collectableUI", &RatingUI::collectableUI)
        .Field("lifeController", &RatingUI::lifeController)
        .Field("collectables", &RatingUI::collectables)
        .Field("animatorUI", &RatingUI::animatorUI)
        .Field("isStartAnitamtion", &RatingUI::isStartAnitamtion)
        .Field("isLifeGood", &RatingUI::isLifeGood)
        .Field("isCollectableHalfGood", &RatingUI::isCollectableHalfGood)
        .Field("isCollectableFullGood", &RatingUI::isCollectableFullGood)
        .Field("collectedCount", &RatingUI::collectedCount)
        .Field("levelManager", &RatingUI::levelManager);
}

LevelStars LevelStars::Of(bool fullLifes, int collected, int total) {
    LevelStars s;
    s.lives = fullLifes;
    // 0 / 0 in floats is not a number, which is not at least 0.5.
    s.half = static_cast<float>(collected) / static_cast<float>(total) >= 0.5f;
    // Zero is tested first because an integer division by it is undefined. 14 of 15 gives 0, so no
    // star here, though its ratio of 0.93 earns the half star; 15 of 15 gives 1 and earns both.
    s.full = total != 0 && collected / total == 1;
    return s;
}

void RatingUI::OnCreate() {
    engine::Engine& e = GetEngine();
    if (!collectables) collectables = e.FindComponent<CollectableController>(true);
    if (!lifeController) lifeController = e.FindComponent<LifeController>(true);
    if (!lifeUI) lifeUI = e.FindComponent<LifeUI>(true);
    // The counter sits in the level's HUD, which another template makes.
    if (!collectableUI) collectableUI = e.FindComponent<CollectableUI>(true);
    if (!levelManager) levelManager = LevelManager::Find(e);
    if (auto* lm = levelManager.Get()) onLevelFinish_ = lm->OnLevelFinish.Subscribe(this, &RatingUI::OnLevelFinishHandler);
}

void RatingUI::OnDestroyed() { onLevelFinish_.Reset(); }

void RatingUI::OnLevelFinishHandler() {
    for (engine::Component* display : {static_cast<engine::Component*>(lifeUI.Get()),
                                       static_cast<engine::Component*>(collectableUI.Get())}) {
        if (!display) continue;
        display->GetTransform().SetParent(&GetTransform(), false);
        // The children are counted after the move, so the last index belongs to the display just
        // added, and the snowflake counter ends up after the life row.
        display->GetTransform().SetSiblingIndex(static_cast<int>(GetTransform().Children().size()) - 1);
    }
    const LifeController* lives = lifeController.Get();
    const CollectableController* flakes = collectables.Get();
    // A missing life controller earns no life star, and missing collectables count as 0 of 0,
    // which earns neither of the other two.
    const LevelStars stars = LevelStars::Of(lives && lives->IsFullLifes(), flakes ? flakes->CurrencyAmount() : 0,
                                            flakes ? flakes->TotalCurrencyAmount() : 0);
    if (engine::UIText* count = collectedCount.Get()) {
        const int total = flakes ? flakes->TotalCurrencyAmount() : 0;
        count->Object().SetActive(total > 0);
        // A total above zero can only have come from flakes, so it is not null here.
        if (total > 0) count->SetText(std::to_string(flakes->CurrencyAmount()) + "/" + std::to_string(total));
    }
    if (auto* a = animatorUI.Get()) {
        a->SetTrigger(isStartAnitamtion);
        a->SetBool(isLifeGood, stars.lives);
        a->SetBool(isCollectableHalfGood, stars.half);
        a->SetBool(isCollectableFullGood, stars.full);
    }
    // Stored before the event is raised, so a listener that calls EarnedStars gets the new count.
    earnedStars_ = stars.Count();
    OnStarsEarned.Raise(earnedStars_);
}

void RatingUI::OnFrame() {
    engine::Animator* a = animatorUI.Get();
    if (!a || !a->Machine()) return;
    const std::string& state = a->CurrentStateName(0);
    if (state == "Fill First slot") {
        // The life star, when earned, takes the first slot and leaves the counter's text alone,
        // which moves the snowflake stars one slot on: 50% in the second and 100% in the third.
        // Without it they fill the first and second.
        FillSlot(ratingevent1, 1, a->GetBool(isLifeGood) ? nullptr : "50%");
    } else if (state == "Fill Second Slot") {
        FillSlot(ratingevent2, 2, a->GetBool(isLifeGood) ? "50%" : "100%");
    } else if (state == "Fill Third Slot") {
        FillSlot(ratingevent3, 3, "100%");
    } else if (state == "End State") {
        a->SetBool("isFirstFilled", false);
        a->SetBool("isSecondFilled", false);
        a->SetBool("isThirdFilled", false);
    }
}

void RatingUI::FillSlot(bool& ratingevent, int slot, const char* text) {
    // Runs on every frame of the state, so the flag limits the event to once per slot. It stays
    // unset while nobody listens, so a listener that joins while the slot is still filling is told
    // too.
    if (!ratingevent && !OnRatingAdded.Empty()) {
        ratingevent = true;
        OnRatingAdded.Raise();
    }
    // Relies on OnFrame having checked that the animator is there.
    engine::Animator& a = *animatorUI;
    a.SetBool("isFirstFilled", slot == 1);
    a.SetBool("isSecondFilled", slot == 2);
    a.SetBool("isThirdFilled", slot == 3);
    if (text)
        if (auto* ui = collectableUI.Get()) ui->SetText(text);
}

}  // namespace nilo
