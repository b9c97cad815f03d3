#include "ads/AnalitycsManager.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/singleton.h"
#include "level/LevelManager.h"
#include "progress/RespawnManager.h"
#include "progress/RespawnPoint.h"
#include "tutorial/TutorialLevelController.h"

namespace nilo {

NILO_COMPONENT(AnalitycsManager) {}

AnalitycsManager::~AnalitycsManager() { engine::ReleaseSingleton(manager, this); }

void AnalitycsManager::OnCreate() {
    if (!engine::ClaimSingleton(manager, this)) {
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
    if (!sceneLoadedSub_) sceneLoadedSub_ = e.sceneLoaded.Subscribe(this, &AnalitycsManager::SubscribeToEvents);
    if (!sceneUnloadedSub_)
        sceneUnloadedSub_ = e.sceneUnloaded.Subscribe(this, &AnalitycsManager::UnSubscribeFromEvents);
}

void AnalitycsManager::OnDisabled() {
    sceneLoadedSub_.Reset();
    sceneUnloadedSub_.Reset();
}

void AnalitycsManager::OnDestroyed() {
    StopListening(nullptr);
    engine::ReleaseSingleton(manager, this);
}

void AnalitycsManager::SubscribeToEvents(engine::Scene& scene, engine::LoadMode) {
    sceneName = scene.Name();
    engine::Engine& e = GetEngine();
    if (!levelManager) levelManager = LevelManager::Find(e);
    if (!respawnManager) respawnManager = e.FindComponent<RespawnManager>();
    // A level's new-platform hint is a tutorial controller too, and reports its one panel as step 1.
    if (!tutorialController) tutorialController = e.FindComponent<TutorialLevelController>();
    Listen();
}

void AnalitycsManager::Listen() {
    // A source kept from an earlier load is already heard; never hear it twice.
    if (LevelManager* lm = levelManager.Get(); lm && !levelStartSub_) {
        levelStartSub_ = lm->OnLevelStart.Subscribe(this, &AnalitycsManager::OnLevelStartHandler);
        levelLostSub_ = lm->OnLevelLost.Subscribe(this, &AnalitycsManager::OnLevelLostHandler);
        levelFinishSub_ = lm->OnLevelFinish.Subscribe(this, &AnalitycsManager::OnLevelFinishHandler);
    }
    if (RespawnManager* rm = respawnManager.Get(); rm && !respawnReachedSub_)
        respawnReachedSub_ = rm->OnRespawnPointReached.Subscribe(this, &AnalitycsManager::OnRespawnPointReachedHandler);
    if (TutorialLevelController* t = tutorialController.Get(); t && !tutorialStepSub_)
        tutorialStepSub_ = t->OnStepEnabled.Subscribe(this, &AnalitycsManager::OnTutorialStepHandler);
}

// Sources of the scene that went are gone with it; a source living in another scene (kept across
// loads, or loaded beside it) goes on being heard.
void AnalitycsManager::UnSubscribeFromEvents(engine::Scene& scene) { StopListening(&scene); }

void AnalitycsManager::StopListening(const engine::Scene* from) {
    auto livesElsewhere = [from](const auto& source) {
        return source && from && source->Object().GetScene() != from;
    };
    if (!livesElsewhere(levelManager)) {
        levelStartSub_.Reset();
        levelLostSub_.Reset();
        levelFinishSub_.Reset();
    }
    if (!livesElsewhere(respawnManager)) respawnReachedSub_.Reset();
    if (!livesElsewhere(tutorialController)) tutorialStepSub_.Reset();
}

void AnalitycsManager::Send(const std::string& event, const engine::AnalyticsParams& params) {
    if (engine::AnalyticsLog* log = engine::AnalyticsLog::Of(GetEngine())) log->Send(event, params);
}

void AnalitycsManager::OnLevelStartHandler() { Send("LevelStart", {{"Name", sceneName}}); }
void AnalitycsManager::OnLevelFinishHandler() { Send("LevelFinished", {{"Name", sceneName}}); }
void AnalitycsManager::OnLevelLostHandler() { Send("LevelLost", {{"Name", sceneName}}); }

void AnalitycsManager::OnTutorialStepHandler(int step) { Send("Tutorial", {{"step", std::to_string(step)}}); }

void AnalitycsManager::OnRespawnPointReachedHandler(RespawnPoint* rPoint) {
    Send("Respawn Reached", {{"Scene Name", sceneName}, {"Respawn Name", rPoint ? rPoint->Name() : std::string()}});
}

}  // namespace nilo
