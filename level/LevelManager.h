#pragma once
// The hub of a running level: its state, the world speed, pause and idle flags, the start of the
// run, the death/respawn sequence, the win and the loss, and the level events.
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "level/LevelStates.h"

namespace nilo {

class PlatformSet;
class PlatformerCharacter2D;

class LevelManager : public engine::Component {
public:
    LevelManager();
    ~LevelManager() override;

    static inline LevelManager* singleton = nullptr;
    // How every other component reaches the running level's manager: the singleton, else a search of
    // the loaded scenes (which finds a manager whose own creation has not run yet). Null outside a level.
    static LevelManager* Find(const engine::Engine& engine);

    // Designer-set.
    engine::Ref<engine::SceneObject> playerGO;
    float levelSpeed = 2.5f;
    int platformSetSize = 15;
    float respawnDelay = 3.0f;

    engine::Vec3 startPosition{};
    std::unique_ptr<PlatformSet> platformSet;
    LevelStates LevelState = LevelStates::WaitingAfterRespawn;

    engine::Event<float> OnAddOffsetToAllObjects;
    engine::Event<engine::Vec3, int> OnNewStartSet;
    engine::Event<> OnLevelStart;
    engine::Event<> OnLevelFinish;
    engine::Event<> OnLevelLost;
    engine::Event<float> OnLevelSpeedChanged;
    engine::Event<bool> OnPlayerDie;
    engine::Event<> OnPlayerRespawn;
    engine::Event<bool> OnPauseStateChanged;
    engine::Event<bool> OnWorldMovingStateChanged;

    float LevelSpeed() const { return levelSpeed; }
    void SetLevelSpeed(float value);
    bool IsLevelStart() const { return isLevelStart; }
    bool IsPaused() const { return isPaused; }
    bool IsWorldIdle() const { return isWorldIdle; }
    // Between a death and her restoration: further touches of deadly zones are not new deaths.
    bool IsDeathPending() const { return isDeathPending_; }
    engine::SceneObject* PlayerGO() const { return playerGO.Get(); }
    bool HasDelayedRespawn() const { return static_cast<bool>(delayedRespawnRoutine); }

    void SetReady();
    engine::Routine SetReadyDeleayed(float delay);
    void SetWorldIdleState(bool pauseState);
    void SetPauseState(bool pauseState);
    void PlayerDie(bool isObstacle);
    void PlayerDeathHandler(bool isLifesLeft);
    bool InterruptDelayedRespawn();
    void FinishLevel(bool isBasicAnimationOn);
    void EndLevel(bool isBasicAnimationOn);
    void SetOffset(float offset);
    void SetNewStart(engine::Vec3 newStart, int height);
    void StartRun();
    engine::RoutineHandle DelayedInvoke(std::function<void()> callback, float duration);

    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::Routine DelayedInvokeRoutine(std::function<void()> callback, float duration);
    PlatformerCharacter2D* Character() const;

    bool isLevelStart = false;
    bool isPaused = false;
    bool isWorldIdle = false;
    engine::RoutineHandle delayedRespawnRoutine;
    bool isDeathPending_ = false;  // between a death and her restoration 0.25 s later
    bool isLevelFinished_ = false;  // a level is won once
    bool isDuplicate_ = false;
};

}  // namespace nilo
