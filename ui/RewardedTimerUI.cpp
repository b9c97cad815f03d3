/*
 * Runs one routine for each enabling of the component, which decides once whether the offer stands
 * and then counts it down. Enabling starts it from zero; disabling stops it and refills the ring,
 * so a reopened panel gets the whole duration again. The advert and the connection are checked
 * only at the start, so losing either midway does not end the countdown. When time runs out,
 * GameUI is told to disable the offer.
 */
#include "ui/RewardedTimerUI.h"

#include "ads/AdsManager.h"
#include "engine/ads/internet_reachability.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "ui/GameUI.h"

namespace nilo {

NILO_COMPONENT(RewardedTimerUI) {
    type.Field("duration", &RewardedTimerUI::duration)
        .Field("timerImage", &RewardedTimerUI::timerImage)
        .Field("gameUI", &RewardedTimerUI::gameUI)
        .Field("unavailableLine", &RewardedTimerUI::unavailableLine);
}

namespace {

// Adds the group when the object has none, so the caller can hold a plain reference.
engine::CanvasGroup& GroupOf(engine::SceneObject& element) {
    if (auto* g = element.GetComponent<engine::CanvasGroup>()) return *g;
    return *element.AddComponent<engine::CanvasGroup>();
}

// All three change together, so a dimmed button also takes no presses.
void SetOffered(engine::CanvasGroup& group, bool offered) {
    group.alpha = offered ? 1.0f : 0.2f;
    group.blocksRaycasts = offered;
    group.interactable = offered;
}

}  // namespace

void RewardedTimerUI::OnFirstActive() {
    if (!gameUI) gameUI = GetEngine().FindComponent<GameUI>();
}

void RewardedTimerUI::OnEnabled() { curRoutine = StartRoutine(Countdown()); }

// The routine stops first, then the ring is refilled for the next showing.
void RewardedTimerUI::OnDisabled() {
    StopRoutine(curRoutine);
    SetFill(1);
}

void RewardedTimerUI::SetFill(float amount) {
    if (engine::UIImage* image = timerImage.Get()) image->SetFillAmount(amount);
}

void RewardedTimerUI::ShowUnavailable(bool shown) {
    if (engine::SceneObject* line = unavailableLine.Get()) line->SetActive(shown);
}

engine::Routine RewardedTimerUI::Countdown() {
    float elapsed = 0;
    engine::CanvasGroup& group = GroupOf(Object());
    const AdsManager* ads = AdsManager::singleton;
    if (!ads) {  // no advert front: the panel has greyed the button out itself
        ShowUnavailable(true);
        co_return;
    }
    if (!ads->IsRewardedLoaded() || !engine::InternetReachability::IsReachable()) {
        SetOffered(group, false);
        ShowUnavailable(true);
        co_return;
    }
    SetOffered(group, true);
    // A run-out offer says nothing more: the player saw it lit.
    ShowUnavailable(false);
    while (true) {
        // Tested before the division below: a duration of 0 ends the offer at once instead of
        // dividing by zero.
        if (elapsed >= duration) {
            SetFill(1);
            if (!gameUI) gameUI = GetEngine().FindComponent<GameUI>();
            if (GameUI* ui = gameUI.Get()) ui->DisableRewardedVideoAd();
            co_return;
        }
        // Real time: the countdown runs while the game is paused under the panel.
        const float step = engine::Time::UnscaledDeltaTime();
        elapsed += step;
        co_await engine::WaitRealSeconds(step);
        // With duration 5 and 2 seconds elapsed, the fill is 1 - 2/5 = 0.6.
        SetFill(1 - elapsed / duration);
    }
}

}  // namespace nilo
