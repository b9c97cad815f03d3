/*
 * Turns each request into a scene name for the engine's loader. The names come from global
 * constants, from the active scene, or from the catalogue, which is read from the asset root on
 * each query rather than cached. Asking whether a next level exists and loading it share one
 * search, so both follow the same rule.
 */
#include "ui/SceneRequests.h"

#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "level/GlobalParams.h"
#include "scenes/SceneManagerData.h"

namespace nilo {

namespace {

// Catalogue index of the next level after the running one, -1 when there is none.
int NextLevelIndex(engine::Engine& engine) {
    SceneManagerData catalogue;
    std::string error;
    engine::Scene* active = engine.ActiveScene();
    // No active scene or an unreadable catalogue gives the same -1 as the last level does.
    if (!active || !SceneManagerData::Load(engine.Assets().Root(), catalogue, error)) return -1;
    int current = -1;
    // The scan does not stop at a match, so a scene listed twice counts from its last entry. If
    // the running scene is at 2, entry 3 is not a Level and entry 4 is, the result is 4.
    for (size_t i = 0; i < catalogue.sceneList.size(); ++i)
        if (catalogue.sceneList[i].scene.sceneName == active->Name()) current = static_cast<int>(i);
    // A scene outside the catalogue counts as before its first entry, as the scene manager does.
    for (size_t i = static_cast<size_t>(current + 1); i < catalogue.sceneList.size(); ++i)
        if (catalogue.sceneList[i].sceneType == SceneType::Level) return static_cast<int>(i);
    return -1;
}

void Load(engine::Engine& engine, const std::string& name) { engine.Loader().LoadScene(name); }

}  // namespace

void SceneRequests::LoadMainMenu(engine::Engine& engine) { Load(engine, GlobalParams::SCENE_MAIN_MENU); }

void SceneRequests::ReloadCurrentLevel(engine::Engine& engine) {
    if (engine::Scene* active = engine.ActiveScene()) Load(engine, active->Name());
}

bool SceneRequests::IsNextAvailible(engine::Engine& engine) { return NextLevelIndex(engine) >= 0; }

void SceneRequests::LoadNextLevel(engine::Engine& engine) {
    const int next = NextLevelIndex(engine);
    if (next < 0) return;
    SceneManagerData catalogue;
    std::string error;
    if (SceneManagerData::Load(engine.Assets().Root(), catalogue, error))
        Load(engine, catalogue.sceneList[static_cast<size_t>(next)].scene.sceneName);
}

void SceneRequests::LoadFinalScene(engine::Engine& engine) { Load(engine, GlobalParams::SCENE_FINAL); }

}  // namespace nilo
