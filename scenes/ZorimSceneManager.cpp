#include "scenes/ZorimSceneManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/asset_store.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/singleton.h"
#include "engine/core/time.h"
#include "common/GlobalParams.h"
#include "common/ZorimDebug.h"

namespace nilo {

NILO_COMPONENT(ZorimSceneManager) {}

namespace {

engine::Engine* ManagerEngine() {
    return ZorimSceneManager::_singleton ? &ZorimSceneManager::_singleton->GetEngine() : nullptr;
}

// Turns a pointer into the catalogue's own list back into its index: a pointer to the fourth
// element gives 3. Null gives -1, which LoadLevelByID takes as no destination.
int IndexOf(const SceneData* item) {
    const auto& list = ZorimSceneManager::sceneManagerData.sceneList;
    if (!item || list.empty() || item < &list.front() || item > &list.back()) return -1;
    return static_cast<int>(item - &list.front());
}

}  // namespace

ZorimSceneManager::~ZorimSceneManager() { engine::ReleaseSingleton(_singleton, this); }

void ZorimSceneManager::OnCreate() {
    // A second manager leaves here, before it can reset the class-wide state the first one is
    // using.
    if (!engine::ClaimSingleton(_singleton, this)) {
        GetEngine().Destroy(this);
        return;
    }
    GetEngine().KeepAcrossLoads(&Object());
    // A new manager is a new run: nothing of an earlier engine's requests carries over.
    nextScenesData.clear();
    unloadScenesData.clear();
    currentLevelId = -1;
    sceneManagerData = {};
    std::string error;
    if (!SceneManagerData::Load(GetEngine().Assets().Root(), sceneManagerData, error))
        engine::Log::Error("the scene manager has no scene catalogue: " + error);
    const int loader = sceneManagerData.LoaderIndex();
    const int menu = sceneManagerData.MainMenuIndex();
    // Both pointers refer to elements of sceneList, so they are taken after loading, and the list
    // must not grow or be replaced while they are in use.
    loaderScene = loader >= 0 ? &sceneManagerData.sceneList[loader] : nullptr;
    mainMenuSene = menu >= 0 ? &sceneManagerData.sceneList[menu] : nullptr;
    sceneLoadedSubscription_ = GetEngine().sceneLoaded.Subscribe(this, &ZorimSceneManager::SceneLoadedHander);
}

void ZorimSceneManager::OnDisabled() { sceneLoadedSubscription_.Reset(); }

void ZorimSceneManager::OnDestroyed() {
    if (_singleton != this) return;
    engine::ReleaseSingleton(_singleton, this);
    nextScenesData.clear();
    unloadScenesData.clear();
    loaderScene = nullptr;
    mainMenuSene = nullptr;
    destinationPending_.clear();
}

void ZorimSceneManager::SceneLoadedHander(engine::Scene& scene, engine::LoadMode) {
    currentLevelId = sceneManagerData.LevelIndexOfPath(scene.Path());
    if (!destinationPending_.empty() && scene.Name() == destinationPending_) {
        destinationPending_.clear();
        engine::Time::SetTimeScale(1);
    }
    OnSceneLoaded.Raise(scene);
}

// --- Requests through the loading scene ---------------------------------------------------------

void ZorimSceneManager::LoadLevelByID(int id) {
    if (!_singleton) return;
    // This comes before the check of id, so a negative id also drops the pending request.
    UnloadNotLoadedScenes();
    if (id < 0) return;  // a name or the main menu that is not in the catalogue: stay where we are
    SetNextScenes(id);
    if (loaderScene) LoadDirect(loaderScene->scene.SceneName());
    // A routine gets its position and request number instead of a pointer, because the queue may
    // be emptied or refilled before it wakes.
    for (size_t i = 0; i < nextScenesData.size(); ++i)
        _singleton->StartRoutine(_singleton->AsynchronousLoad(i, nextScenesData[i].request));
}

void ZorimSceneManager::LoadLevelByName(const std::string& sceneName) {
    LoadLevelByID(sceneManagerData.IndexContaining(sceneName));
}

void ZorimSceneManager::LoadNextLevel() {
    // Checked here because LoadLevelByID(-1) would still drop the pending request; with no further
    // level this call changes nothing.
    const int next = NextLevelIndex();
    if (next >= 0) LoadLevelByID(next);
}

void ZorimSceneManager::LoadMainMenu() { LoadLevelByID(IndexOf(mainMenuSene)); }

// Fills the queue in playing order. If level 7 names item 6 as its intro, the queue becomes 6, 7;
// a menu is queued alone, and a loader or intro index queues nothing. The caller has already ruled
// out negative ids and emptied the queue.
void ZorimSceneManager::SetNextScenes(int levelId) {
    // A new number marks routines of earlier requests as outdated, even if the queue has the same
    // length again.
    ++requestSerial_;
    if (levelId >= sceneManagerData.Count()) return;
    const SceneData& item = sceneManagerData.sceneList[levelId];
    auto add = [](const SceneData& d) {
        nextScenesData.emplace_back(&d, nullptr);
        nextScenesData.back().request = requestSerial_;
    };
    switch (item.sceneType) {
        case SceneType::Menu: add(item); break;
        case SceneType::Level:
            // An intro index outside the catalogue is ignored and the level is queued alone.
            if (item.intro && sceneManagerData.IsValidIndex(*item.intro)) add(sceneManagerData.sceneList[*item.intro]);
            add(item);
            break;
        case SceneType::Loader:
        case SceneType::Intro: break;
    }
}

engine::Routine ZorimSceneManager::AsynchronousLoad(size_t index, unsigned long long request) {
    // Direct loads take effect at the end of the frame, so waiting for the next one puts the
    // loading scene ahead of the background loads.
    co_await engine::NextFrame{};
    // A later request may have emptied or refilled the list meanwhile; its scenes are not ours to load.
    if (index >= nextScenesData.size() || nextScenesData[index].request != request ||
        nextScenesData[index].asyncOperation)
        co_return;
    // This reference must not be used after the wait in the loop below, since the queue may change
    // meanwhile. The name is copied and the operation shared so that both outlast the entry.
    SceneAsyncLoadData& entry = nextScenesData[index];
    const std::string name = entry.sceneData->scene.SceneName();
    std::shared_ptr<engine::AsyncOperation> op = GetEngine().Loader().LoadSceneAsync(name, engine::LoadMode::Single);
    // The front scene gets 100 and the one behind it 99, so an intro ranks above its level.
    op->priority = 100 - static_cast<int>(index);
    op->allowSceneActivation = false;
    entry.completion = op->completed.Subscribe(this, &ZorimSceneManager::AsyncSceneLoading);
    entry.asyncOperation = op;
    while (!op->IsDone()) {
        // With activation held, 0.9 counts as fully prepared, so a progress of 0.45 is logged as
        // 50%. The loop ends at 0.9 for the same reason: the rest waits for StartPreloadedScene.
        const float p = 100.0f * std::clamp(op->Progress() / 0.9f, 0.0f, 1.0f);
        char percent[16];
        std::snprintf(percent, sizeof percent, "%g", p);
        ZorimDebug::Debug(name + " loading progress: " + percent + "%");
        if (op->Progress() >= 0.9f) break;
        co_await engine::NextFrame{};
    }
}

// Averages the loads that have begun, superseded ones included, against 0.9 apiece. Two loads at
// 0.9 and 0.45 give 1.35 / 1.8 = 0.75. The clamp covers loads whose progress goes past 0.9.
float ZorimSceneManager::GetAsyncLoadProgress() {
    float sum = 0, bound = 0;
    for (const auto* list : {&nextScenesData, &unloadScenesData})
        for (const SceneAsyncLoadData& e : *list)
            if (e.asyncOperation) {
                sum += e.asyncOperation->Progress();
                bound += 0.9f;
            }
    if (bound <= 0) return 0;  // no load has begun: nothing to show yet
    return std::clamp(sum / bound, 0.0f, 1.0f);
}

std::string ZorimSceneManager::StartPreloadedScene() {
    if (nextScenesData.empty()) return "";
    // The entry stays in the queue until its completion handler removes it, so calling again
    // before then releases the same scene. If its load has not begun, the name is returned and
    // nothing is released.
    SceneAsyncLoadData& first = nextScenesData.front();
    if (first.asyncOperation) {
        first.asyncOperation->allowSceneActivation = true;
        char progress[16];
        std::snprintf(progress, sizeof progress, "%g", first.asyncOperation->Progress());
        ZorimDebug::Debug(std::string("Start preloaded level asop progress: ") + progress);
        ZorimDebug::Debug("Start preloaded level: " + first.sceneData->scene.SceneName());
    }
    return first.sceneData->scene.SceneName();
}

// Matches by the operation's address, so entries without a load cannot match. The returned pointer
// holds until the list changes.
SceneAsyncLoadData* ZorimSceneManager::EntryOf(std::vector<SceneAsyncLoadData>& list, const engine::AsyncOperation& op) {
    for (SceneAsyncLoadData& e : list)
        if (e.asyncOperation.get() == &op) return &e;
    return nullptr;
}

void ZorimSceneManager::AsyncSceneLoading(engine::AsyncOperation& operation) {
    SceneAsyncLoadData* entry = EntryOf(nextScenesData, operation);
    if (!entry) return;
    // Kept apart from the entry, which the erase below destroys; the catalogue item itself stays.
    const SceneData* item = entry->sceneData;
    // The entry (with its subscription) leaves first: the level behind an intro is then the first
    // one, still held.
    std::erase_if(nextScenesData, [&](const SceneAsyncLoadData& e) { return e.asyncOperation.get() == &operation; });
    // Intros, menus and failed loads leave the queue without raising the event.
    if (item->sceneType == SceneType::Level && operation.Error().empty())
        OnPlaySceneLoaded.Raise(item->scene.SceneName());
}

// --- Superseded requests -------------------------------------------------------------------------

void ZorimSceneManager::UnloadNotLoadedScenes() {
    // What is still pending of the last request is never shown. Loads not yet begun are simply
    // forgotten; begun ones are discarded by the engine and tracked until they have ended, so that
    // the progress of the next request counts them. (Letting them activate and unloading them
    // afterwards would replace the new request's loading scene, or run a level unseen.)
    std::vector<SceneAsyncLoadData> pending;
    // Swapping empties the shared queue at once, so the new request can fill it while the old
    // entries are sorted out here.
    pending.swap(nextScenesData);
    if (!_singleton) return;
    for (SceneAsyncLoadData& e : pending) {
        if (!e.asyncOperation) continue;
        // Moved before it is discarded, so that the completion handler finds the entry in the list
        // it searches.
        unloadScenesData.push_back(std::move(e));
        _singleton->LetSupersededLoadEnd(unloadScenesData.back());
    }
}

void ZorimSceneManager::LetSupersededLoadEnd(SceneAsyncLoadData& entry) {
    // Replaces the AsyncSceneLoading handler, and does so before Discard so that the completion is
    // not missed.
    entry.completion = entry.asyncOperation->completed.Subscribe(this, &ZorimSceneManager::AsyncSceneUnLoading);
    GetEngine().Loader().Discard(*entry.asyncOperation);
}

void ZorimSceneManager::AsyncSceneUnLoading(engine::AsyncOperation& operation) {
    // Once removed, the ended load no longer counts in GetAsyncLoadProgress.
    std::erase_if(unloadScenesData, [&](const SceneAsyncLoadData& e) { return e.asyncOperation.get() == &operation; });
}

// --- Direct loads --------------------------------------------------------------------------------

void ZorimSceneManager::LoadDirect(const std::string& sceneName) {
    if (engine::Engine* e = ManagerEngine()) e->Loader().LoadScene(sceneName, engine::LoadMode::Single);
}

// The last level's win panel pauses the level as it sends her to the final scene, and the consent
// screen is reached from the pause panel: the time scale is set back when the scene arrives, after
// whatever the scene it replaces did in its last frame.
void ZorimSceneManager::LoadDestination(const std::string& sceneName) {
    engine::Engine* e = ManagerEngine();
    if (!e) return;
    destinationPending_ = sceneName;
    if (!e->Loader().LoadScene(sceneName, engine::LoadMode::Single)) destinationPending_.clear();
}

void ZorimSceneManager::LoadMainMenuSync() { LoadDestination(GlobalParams::SCENE_MAIN_MENU); }
void ZorimSceneManager::LoadLevelMenu() { LoadDestination(GlobalParams::SCENE_LEVELS_MENU); }
void ZorimSceneManager::LoadFinalScene() { LoadDestination(GlobalParams::SCENE_FINAL); }
void ZorimSceneManager::LoadFirstScene() { LoadDestination(GlobalParams::SCENE_FIRST); }

void ZorimSceneManager::ReloadCurrentLevel() {
    engine::Engine* e = ManagerEngine();
    if (!e) return;
    UnloadNotLoadedScenes();
    // Reloads by the active scene's name, so the scene need not be a catalogue level.
    if (engine::Scene* active = e->ActiveScene()) LoadDirect(active->Name());
}

// --- Queries -------------------------------------------------------------------------------------

int ZorimSceneManager::NextLevelIndex() {
    // Skips items of other types: from level 4, with an intro at 5 and a level at 6, the result is
    // 6. With no current level (-1) the search starts at 0 and finds the first level.
    for (int i = currentLevelId + 1; i < sceneManagerData.Count(); ++i)
        if (sceneManagerData.sceneList[i].sceneType == SceneType::Level) return i;
    return -1;
}

bool ZorimSceneManager::IsNextAvailible() { return NextLevelIndex() >= 0; }

bool ZorimSceneManager::IsLevel(int id) {
    return sceneManagerData.IsValidIndex(id) && sceneManagerData.sceneList[id].sceneType == SceneType::Level;
}

}  // namespace nilo
