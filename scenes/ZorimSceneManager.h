#pragma once
// Moves the player between scenes. A change that goes through a level (a level, the next level, the
// main menu from a level) is a request by catalogue index: the loading scene is shown at once, the
// requested scenes (a level's intro first, then the level) are prepared in the background with their
// activation held, and the loading scene releases the first of them once all are ready; an intro
// releases the level behind it when it ends. A few destinations are loaded directly.
//
// The manager sits on an object of the first scene and survives every load; its state and
// operations are class-wide, so callers need no reference. Without a live manager every operation
// quietly does nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/subscription.h"
#include "scenes/SceneManagerData.h"

namespace engine {
class AsyncOperation;
class Scene;
enum class LoadMode;
}  // namespace engine

namespace nilo {

// One scene of a request and its background load (none until the load has begun).
struct SceneAsyncLoadData {
    const SceneData* sceneData = nullptr;
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
    // Which request it belongs to: routines started for an earlier request leave it alone.
    unsigned long long request = 0;
    // The manager's handler of the load's completion.
    engine::Subscription completion;

    SceneAsyncLoadData(const SceneData* _sceneData, std::shared_ptr<engine::AsyncOperation> _asyncOperation)
        : sceneData(_sceneData), asyncOperation(std::move(_asyncOperation)) {}
};

class ZorimSceneManager : public engine::Component {
public:
    static inline ZorimSceneManager* _singleton = nullptr;
    static inline std::vector<SceneAsyncLoadData> nextScenesData;
    static inline std::vector<SceneAsyncLoadData> unloadScenesData;
    static inline int currentLevelId = -1;
    static inline SceneManagerData sceneManagerData;
    static inline const SceneData* loaderScene = nullptr;
    static inline const SceneData* mainMenuSene = nullptr;

    // Every scene the engine reports loaded.
    static inline engine::Event<engine::Scene&> OnSceneLoaded;
    // A requested scene of kind Level has completed its background load.
    static inline engine::Event<std::string> OnPlaySceneLoaded;

    static int CurrentSceneID() { return currentLevelId; }
    static int SceneCount() { return sceneManagerData.Count(); }

    // Requests through the loading scene.
    static void LoadLevelByID(int id);
    static void LoadLevelByName(const std::string& sceneName);
    static void LoadNextLevel();
    static void LoadMainMenu();

    // Direct loads, replacing the current scenes at the end of the frame. The menus, the first and
    // the final scene start with the game's clock running, however paused the scene they replace.
    static void LoadMainMenuSync();
    static void LoadLevelMenu();
    static void LoadFinalScene();
    static void LoadFirstScene();
    static void ReloadCurrentLevel();

    static bool IsNextAvailible();
    // The catalogue entry at this index is a level (not a menu, the loader, a cartoon or the final scene).
    static bool IsLevel(int id);
    // Preparation of every tracked load, 0..1; 0 while no load has begun.
    static float GetAsyncLoadProgress();
    // Releases the first requested scene; its name, or "" when nothing is pending.
    static std::string StartPreloadedScene();

    ~ZorimSceneManager() override;
    void OnCreate() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    static void UnloadNotLoadedScenes();
    static void SetNextScenes(int levelId);
    static void LoadDirect(const std::string& sceneName);
    static void LoadDestination(const std::string& sceneName);
    static int NextLevelIndex();
    static SceneAsyncLoadData* EntryOf(std::vector<SceneAsyncLoadData>& list, const engine::AsyncOperation& op);

    engine::Routine AsynchronousLoad(size_t index, unsigned long long request);
    void SceneLoadedHander(engine::Scene& scene, engine::LoadMode mode);
    void AsyncSceneLoading(engine::AsyncOperation& operation);
    void AsyncSceneUnLoading(engine::AsyncOperation& operation);
    void LetSupersededLoadEnd(SceneAsyncLoadData& entry);

    static inline unsigned long long requestSerial_ = 0;
    // A destination loaded directly whose arrival sets the time scale back to 1; empty: none.
    static inline std::string destinationPending_;
    engine::Subscription sceneLoadedSubscription_;
};

}  // namespace nilo
