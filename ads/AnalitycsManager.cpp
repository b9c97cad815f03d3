#include "ads/AnalitycsManager.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "level/LevelManager.h"
#include "progress/RespawnManager.h"
#include "progress/RespawnPoint.h"

namespace nilo {

NILO_COMPONENT(AnalitycsManager) {}

namespace {

template <class T>
bool LivesIn(const engine::Ref<T>& source, const engine::Scene* scene) {
    T* s = source.Get();
    return s && (!scene || s->Object().GetScene() == scene);
}

}  // namespace

AnalitycsManager::~AnalitycsManager() {
    if (manager == this) manager = nullptr;
}

void AnalitycsManager::OnCreate() {
    if (!manager) manager = this;
    if (manager != this) {
        engine::Log::Warning("Only one Analytics manager allowed per scene!");
        isDuplicate_ = true;
        GetEngine().Destroy(this);
        return;
    }
    GetEngine().KeepAcrossLoads(&Object());
}

// Listening to scene changes follows the enabled state, so a manager switched off and on again
// still hears the next load.
void AnalitycsManager::OnEnabled() {
    if (isDuplicate_) return;
    engine::Engine& e = GetEngine();
    if (!e.sceneLoaded.Contains(this, &AnalitycsManager::SubscribeToEvents))
        e.sceneLoaded.Add(this, &AnalitycsManager::SubscribeToEvents);
    if (!e.sceneUnloaded.Contains(this, &AnalitycsManager::UnSubscribeFromEvents))
        e.sceneUnloaded.Add(this, &AnalitycsManager::UnSubscribeFromEvents);
}

void AnalitycsManager::OnDisabled() {
    engine::Engine& e = GetEngine();
    e.sceneLoaded.Remove(this, &AnalitycsManager::SubscribeToEvents);
    e.sceneUnloaded.Remove(this, &AnalitycsManager::UnSubscribeFromEvents);
}

void AnalitycsManager::OnDestroyed() {
    StopListening(nullptr);
    if (manager == this) manager = nullptr;
}

void AnalitycsManager::SubscribeToEvents(engine::Scene& scene, engine::LoadMode) {
    sceneName = scene.Name();
    engine::Engine& e = GetEngine();
    if (!levelManager) levelManager = e.FindComponent<LevelManager>();
    if (!respawnManager) respawnManager = e.FindComponent<RespawnManager>();
    Listen();
}

void AnalitycsManager::Listen() {
    // A source kept from an earlier load is already heard; never hear it twice.
    if (LevelManager* lm = levelManager.Get()) {
        if (!lm->OnLevelStart.Contains(this, &AnalitycsManager::OnLevelStartHandler))
            lm->OnLevelStart.Add(this, &AnalitycsManager::OnLevelStartHandler);
        if (!lm->OnLevelLost.Contains(this, &AnalitycsManager::OnLevelLostHandler))
            lm->OnLevelLost.Add(this, &AnalitycsManager::OnLevelLostHandler);
        if (!lm->OnLevelFinish.Contains(this, &AnalitycsManager::OnLevelFinishHandler))
            lm->OnLevelFinish.Add(this, &AnalitycsManager::OnLevelFinishHandler);
    }
    if (RespawnManager* rm = respawnManager.Get())
        if (!rm->OnRespawnPointReached.Contains(this, &AnalitycsManager::OnRespawnPointReachedHandler))
            rm->OnRespawnPointReached.Add(this, &AnalitycsManager::OnRespawnPointReachedHandler);
}

// Sources of the scene that went are gone with it; a source living in another scene (kept across
// loads, or loaded beside it) goes on being heard.
void AnalitycsManager::UnSubscribeFromEvents(engine::Scene& scene) { StopListening(&scene); }

void AnalitycsManager::StopListening(const engine::Scene* from) {
    if (LivesIn(levelManager, from)) {
        levelManager->OnLevelStart.Remove(this, &AnalitycsManager::OnLevelStartHandler);
        levelManager->OnLevelLost.Remove(this, &AnalitycsManager::OnLevelLostHandler);
        levelManager->OnLevelFinish.Remove(this, &AnalitycsManager::OnLevelFinishHandler);
    }
    if (LivesIn(respawnManager, from))
        respawnManager->OnRespawnPointReached.Remove(this, &AnalitycsManager::OnRespawnPointReachedHandler);
}

void AnalitycsManager::Send(const std::string& event, const engine::AnalyticsParams& params) {
    if (engine::AnalyticsLog* log = engine::AnalyticsLog::Of(GetEngine())) log->Send(event, params);
}

void AnalitycsManager::OnLevelStartHandler() { Send("LevelStart", {{"Name", sceneName}}); }
void AnalitycsManager::OnLevelFinishHandler() { Send("LevelFinished", {{"Name", sceneName}}); }
void AnalitycsManager::OnLevelLostHandler() { Send("LevelLost", {{"Name", sceneName}}); }

void AnalitycsManager::OnRespawnPointReachedHandler(RespawnPoint* rPoint) {
    Send("Respawn Reached", {{"Scene Name", sceneName}, {"Respawn Name", rPoint ? rPoint->Name() : std::string()}});
}

}  // namespace nilo
