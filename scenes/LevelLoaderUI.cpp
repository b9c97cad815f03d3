#include "scenes/LevelLoaderUI.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/ui/ui_rect.h"
#include "common/ZorimDebug.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(LevelLoaderUI) { type.Field("loaderMask", &LevelLoaderUI::loaderMask); }

void LevelLoaderUI::OnFirstActive() {
    // A level left while paused had stopped the clock.
    engine::Time::SetTimeScale(1);
    if (engine::UIRect* bar = loaderMask.Get()) {
        startRect = bar->CanvasRect();
        bar->SetSize({0, startRect.h});
    }
    ZorimDebug::Debug("LevelLoaderInited");
    // Shown with nothing to prepare (a request for a scene that cannot be loaded): the progress
    // never comes, so the way out is the same as for a release that never arrives.
    if (ZorimSceneManager::nextScenesData.empty() && ZorimSceneManager::unloadScenesData.empty())
        StartRoutine(FallbackToMenu(""));
}

void LevelLoaderUI::OnFrame() {
    const float p = ZorimSceneManager::GetAsyncLoadProgress();
    if (engine::UIRect* bar = loaderMask.Get()) bar->SetSize({p * startRect.w, startRect.h});
    if (p >= 1 && !isNextLoaded) {
        isNextLoaded = true;
        StartRoutine(FallbackToMenu(ZorimSceneManager::StartPreloadedScene()));
    }
}

engine::Routine LevelLoaderUI::FallbackToMenu(std::string releasedScene) {
    co_await engine::WaitRealSeconds(kFallbackSeconds);
    ZorimDebug::Debug("LevelLoaderUI: '" + releasedScene + "' did not replace the loading scene; back to the menu");
    ZorimSceneManager::LoadMainMenu();
}

}  // namespace nilo
