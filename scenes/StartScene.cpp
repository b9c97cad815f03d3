#include "scenes/StartScene.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "scenes/ProgressManager.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(StartScene) {
    type.Field("progressManager", &StartScene::progressManager)
        .Field("initializeOnStart", &StartScene::initializeOnStart)
        .Method("Initialize", &StartScene::Initialize)
        .Method("OnScreenTap", &StartScene::OnScreenTap);
}

void StartScene::OnFirstActive() {
    // A reference already set is kept; the engine is searched when there is no singleton.
    if (!progressManager)
        progressManager = ProgressManager::_singleton ? ProgressManager::_singleton
                                                      : GetEngine().FindComponent<ProgressManager>(true);
    if (initializeOnStart) Initialize();
}

void StartScene::Initialize() {
    curRoutine = StartRoutine(WaitForReading());
    isInited = true;
}

engine::Routine StartScene::WaitForReading() {
    co_await engine::WaitRealSeconds(kReadingSeconds);
    // Cleared before the load is requested, so a later OnScreenTap finds no finished routine to
    // stop.
    curRoutine = {};
    StartLastOpenedLevel();
}

void StartScene::OnFrame() {
    // Before consent a touch belongs to the consent screen.
    if (isInited && engine::Input::AnyKey()) OnScreenTap();
}

void StartScene::OnScreenTap() {
    // Stopping the wait keeps it from requesting a second load when its time runs out.
    if (curRoutine) StopRoutine(curRoutine);
    StartLastOpenedLevel();
}

void StartScene::StartLastOpenedLevel() {
    const ProgressManager* progress = progressManager.Get();
    const ProgressManager::LevelParameters* last = progress ? progress->GetLastOpenedLevel() : nullptr;
    // No store, no open level, or a game played to its end (the last opened entry is then the final
    // scene): the main menu is the place to go on from, not the ending once more.
    if (last && ZorimSceneManager::IsLevel(last->id)) ZorimSceneManager::LoadLevelByID(last->id);
    else ZorimSceneManager::LoadMainMenu();
}

}  // namespace nilo
