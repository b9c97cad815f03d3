/*
 * Keeps the tester's switches in one lasting instance and pushes them into the loaded objects.
 * Both setters and each scene load end in Apply, which searches for its targets afresh, so a new
 * scene gets the current switches without registering anything.
 */
#include "devtools/TesterMode.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "progress/LifeController.h"
#include "scenes/LevelGridLayoutUI.h"
#include "scenes/LevelGridUI.h"
#include "scenes/ProgressManager.h"

namespace nilo {

NILO_COMPONENT(TesterMode) {}

void TesterMode::OnCreate() {
    const bool live = openedByTester && !singleton;
    // Cleared whether or not this instance stays, so one opening lets in one tester mode at most.
    openedByTester = false;
    if (!live) {
        GetEngine().Destroy(this);
        return;
    }
    singleton = this;
    GetEngine().KeepAcrossLoads(&Object());
    sceneLoads_ = GetEngine().sceneLoaded.Subscribe(this, &TesterMode::OnSceneLoadedHandler);
}

void TesterMode::OnDestroyed() {
    // A rejected duplicate is destroyed too, and must not clear the pointer to the live one.
    if (singleton == this) singleton = nullptr;
}

void TesterMode::SetGodMode(bool on) {
    isGodMode = on;
    Apply();
}

void TesterMode::SetAllUnlocked(bool on) {
    isAllUnlocked = on;
    Apply();
}

void TesterMode::OnSceneLoadedHandler(engine::Scene&, engine::LoadMode) { Apply(); }

void TesterMode::Apply() {
    engine::Engine& e = GetEngine();
    // Either switch is enough: turning god mode off while levels stay unlocked is still tester
    // play.
    if (ProgressManager* progress = ProgressManager::_singleton) progress->isTesterPlay = isGodMode || isAllUnlocked;
    for (LifeController* lives : e.FindComponents<LifeController>(true)) lives->SetGodMode(isGodMode);
    // A grid reads its flag when it builds its buttons, the next time it is shown; one the designer
    // opened stays open.
    if (!isAllUnlocked) return;
    for (LevelGridUI* grid : e.FindComponents<LevelGridUI>(true)) grid->isAllUnlocked = true;
    for (LevelGridLayoutUI* grid : e.FindComponents<LevelGridLayoutUI>(true)) grid->isAllUnlocked = true;
}

}  // namespace nilo
