/*
 * Keeps a row of life icons in step with the life counter's events. The icons are built once, on
 * first activation, and from then on each reported count swaps one available icon for a spent one
 * and starts its pop animation. The optional icon pair for the life in play is separate from that
 * row: it follows the level's lost and respawn events, with one of the two shown at a time.
 */
#include "progress/LifeUI.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/ui/ui_graphic.h"
#include "common/MathHelpers.h"
#include "level/LevelManager.h"
#include "progress/LifeController.h"

namespace nilo {

NILO_COMPONENT(LifeUI) {
    type.Field("lifeController", &LifeUI::lifeController)
        .Field("availableLifeTemplate", &LifeUI::availableLifeTemplate)
        .Field("spentLifeTemplate", &LifeUI::spentLifeTemplate)
        .Field("lifePanel", &LifeUI::lifePanel)
        .Field("hoodColor", &LifeUI::hoodColor)
        .Field("showLifeInPlay", &LifeUI::showLifeInPlay);
}

void LifeUI::OnCreate() {
    if (!lifeController) lifeController = GetEngine().FindComponent<LifeController>();
    Subscribe();
}

// Called from both OnCreate and OnFirstActive; the guard keeps the second call from subscribing
// twice, and lets it make up for a controller that was not found the first time.
void LifeUI::Subscribe() {
    if (lifeCountChanged_ || !lifeController) return;
    lifeCountChanged_ = lifeController->OnLifeCountChanged.Subscribe(this, &LifeUI::OnLifeCountChangedHandler);
}

void LifeUI::OnDestroyed() {
    lifeCountChanged_.Reset();
    levelLost_.Reset();
    respawn_.Reset();
}

engine::SceneObject* LifeUI::MakeIcon(const std::string& templateName) {
    engine::SceneObject* panel = lifePanel.Get();
    if (!panel) panel = &Object();
    engine::SceneObject* icon = GetEngine().InstantiateTemplate(templateName, &panel->GetTransform());
    if (!icon) return nullptr;
    for (auto* g : icon->GetComponentsInChildren<engine::UIGraphic>(true)) g->color = hoodColor;
    return icon;
}

void LifeUI::OnFirstActive() {
    // The counter may have been made after this display in the scene file.
    if (!lifeController) lifeController = GetEngine().FindComponent<LifeController>();
    Subscribe();
    if (!lifeController) {
        engine::Log::Warning("LifeUI on '" + Object().Name() + "': no LifeController in the scene; no hoods shown");
        return;
    }
    maxLifeCount = lifeController->MaxLifes();
    if (showLifeInPlay) {
        // These two are made before the row so that they come first among the panel's children;
        // the index sum in OnLifeCountChangedHandler relies on it.
        lifeInPlay = MakeIcon(availableLifeTemplate);
        lifeInPlaySpent = MakeIcon(spentLifeTemplate);
        if (engine::SceneObject* spent = lifeInPlaySpent.Get()) spent->SetActive(false);
        if (LevelManager* level = LevelManager::Find(GetEngine())) {
            levelLost_ = level->OnLevelLost.Subscribe(this, &LifeUI::OnLevelLostHandler);
            respawn_ = level->OnPlayerRespawn.Subscribe(this, &LifeUI::OnPlayerRespawnHandler);
        }
    }
    // The row is sized here and not rebuilt later, so a change of the maximum after this point
    // does not show.
    for (int i = 0; i < maxLifeCount; ++i)
        if (engine::SceneObject* icon = MakeIcon(availableLifeTemplate)) lifes.emplace_back(icon);
}

void LifeUI::OnLifeCountChangedHandler(int lifeCount) {
    // The new count is also the index of the icon just lost: with three lives, the first loss
    // reports 2 and takes lifes[2], the rightmost. A count equal to the row's length, such as a
    // full 3 of 3, changes nothing, and neither does a count that arrives before the row is built.
    if (lifeCount < 0 || lifeCount >= static_cast<int>(lifes.size())) return;
    engine::SceneObject* spent = MakeIcon(spentLifeTemplate);
    if (!spent) return;
    // The spent hood takes the place of the last available one, so the row keeps its length and
    // empties from the right.
    if (engine::SceneObject* hidden = lifes[lifeCount].Get()) hidden->SetActive(false);
    // After the hood of the life in play and its spent twin, when there are.
    const int inPlayIcons = (lifeInPlay ? 1 : 0) + (lifeInPlaySpent ? 1 : 0);
    // With both in-play icons present, a count of 2 gives index 4: the pair holds 0 and 1, the two
    // remaining lives 2 and 3.
    spent->GetTransform().SetSiblingIndex(lifeCount + inPlayIcons);
    // The hidden icon leaves the list but stays in the panel, inactive. Appending the spent one
    // keeps the list's length, so the range check above still holds at the next loss.
    lifes.erase(lifes.begin() + lifeCount);
    lifes.emplace_back(spent);
    if (spent->ActiveInHierarchy()) StartRoutine(AnimateLifeLose(spent, 3 * engine::Time::UnscaledDeltaTime()));
}

void LifeUI::OnLevelLostHandler() { ShowLifeInPlay(false); }

// A continue after the loss, or any respawn: she plays again.
void LifeUI::OnPlayerRespawnHandler() { ShowLifeInPlay(true); }

void LifeUI::ShowLifeInPlay(bool playing) {
    engine::SceneObject* red = lifeInPlay.Get();
    engine::SceneObject* spent = lifeInPlaySpent.Get();
    // Does nothing without the pair, or when the right icon already shows, as at a respawn after
    // an ordinary death.
    if (!red || !spent || red->ActiveSelf() == playing) return;
    red->SetActive(playing);
    spent->SetActive(!playing);
}

engine::Routine LifeUI::AnimateLifeLose(engine::Ref<engine::SceneObject> go, float duration) {
    const float step = engine::Time::DeltaTime();
    const float h = duration / 2;
    // A frozen frame (step 0) or a zero duration would never advance: settle at once instead.
    if (step <= 0 || h <= 0) {
        if (auto* o = go.Get()) o->GetTransform().SetLocalScale({1, 1, 1});
        co_return;
    }
    // Rising half: the weight 1 - c / h grows from 0 as c falls. With a duration of three steps, c
    // is 1.5 and then 0.5 steps, the weights are 0 and 2/3, and a height of 1 becomes about 1.33.
    float c = h;
    while (c >= 0) {
        // Looked up again after each wait, because the icon may have been destroyed in the
        // meantime.
        auto* o = go.Get();
        if (!o) co_return;
        o->GetTransform().SetLocalScale({1, MathHelpers::lerp(o->GetTransform().LocalScale().y, 1.5f, 1 - c / h), 1});
        c -= step;
        co_await engine::WaitRealSeconds(step);
    }
    while (c <= h) {
        auto* o = go.Get();
        if (!o) co_return;
        o->GetTransform().SetLocalScale({1, MathHelpers::lerp(o->GetTransform().LocalScale().y, 1, c / h), 1});
        c += step;
        co_await engine::WaitRealSeconds(step);
    }
}

}  // namespace nilo
