#pragma once
// Reports the course of play to the analytics service: level started, finished and lost, checkpoint
// reached, tutorial step shown. One instance lives for the whole run; at every scene load it finds the level's sources in
// the new scene and listens to their events.
#include <string>

#include "engine/analytics/analytics_log.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace nilo {

class LevelManager;
class TutorialLevelController;
class RespawnManager;
class RespawnPoint;

class AnalitycsManager : public engine::Component {
public:
    static inline AnalitycsManager* manager = nullptr;

    std::string sceneName;
    engine::Ref<TutorialLevelController> tutorialController;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<RespawnManager> respawnManager;

    ~AnalitycsManager() override;

    void SubscribeToEvents(engine::Scene& scene, engine::LoadMode mode);
    void UnSubscribeFromEvents(engine::Scene& scene);

    void OnLevelStartHandler();
    void OnLevelFinishHandler();
    void OnLevelLostHandler();
    void OnRespawnPointReachedHandler(RespawnPoint* rPoint);
    void OnTutorialStepHandler(int step);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Send(const std::string& event, const engine::AnalyticsParams& params);
    void Listen();
    // Stops hearing the sources that live in that scene; every source when null.
    void StopListening(const engine::Scene* from);

    bool isDuplicate_ = false;
    engine::Subscription sceneLoadedSub_, sceneUnloadedSub_;
    engine::Subscription levelStartSub_, levelLostSub_, levelFinishSub_, respawnReachedSub_;
    engine::Subscription tutorialStepSub_;
};

}  // namespace nilo
