/*
 * Drives a level through its states with flags, delayed callbacks and events. A claimed manager
 * starts with the world idle, and SetReady starts the run, called here after half a second when no
 * start gate stands in the scene. PlayerDie restores the character after a delay and raises
 * OnPlayerDie. PlayerDeathHandler takes whether lives are left, and either raises the loss or
 * holds the world idle until the respawn wait ends or is interrupted. Code that polls the flags
 * and code that listens to the events must see the same state, so flags are written before their
 * event is raised.
 */
#include "level/LevelManager.h"

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/singleton.h"
#include "engine/core/time.h"
#include "common/ZorimDebug.h"
#include "level/PlatformSet.h"
#include "level/LevelStartGate.h"

namespace nilo {

NILO_COMPONENT(LevelManager) {
    type.Field("playerGO", &LevelManager::playerGO)
        .Field("levelSpeed", &LevelManager::levelSpeed)
        .Field("platformSetSize", &LevelManager::platformSetSize)
        .Field("respawnDelay", &LevelManager::respawnDelay);
}

LevelManager::LevelManager() = default;
LevelManager::~LevelManager() { engine::ReleaseSingleton(singleton, this); }

LevelManager* LevelManager::Find(const engine::Engine& engine) {
    return singleton ? singleton : engine.FindComponent<LevelManager>(true);
}

PlatformerCharacter2D* LevelManager::Character() const {
    engine::SceneObject* player = playerGO.Get();
    return player ? player->GetComponent<PlatformerCharacter2D>() : nullptr;
}

void LevelManager::OnCreate() {
    // A second manager leaves here before it makes a platform set, so its platformSet stays null.
    if (!engine::ClaimSingleton(singleton, this)) {
        isDuplicate_ = true;
        GetEngine().Destroy(this);
        return;
    }
    SetWorldIdleState(true);
    if (auto* c = Character()) c->InvokeIdle(true);
    LevelState = LevelStates::LevelStart;
    platformSet = std::make_unique<PlatformSet>();
}

void LevelManager::OnFirstActive() {
    // A comic transition starts the run itself when its pages have faded.
    if (GetEngine().FindComponent<LevelStartGate>()) return;
    StartRoutine(SetReadyDeleayed(0.5f));
}

void LevelManager::OnDestroyed() {
    // The delayed callbacks capture this, so their routines must end before the object goes.
    StopAllRoutines();
    delayedRespawnRoutine = {};
    engine::ReleaseSingleton(singleton, this);
}

void LevelManager::SetLevelSpeed(float value) {
    levelSpeed = value;
    OnLevelSpeedChanged.Raise(value);
}

engine::Routine LevelManager::SetReadyDeleayed(float delay) {
    // Real seconds, so a time scale of 0 does not hold up the start.
    co_await engine::WaitRealSeconds(delay);
    SetReady();
}

void LevelManager::SetReady() {
    // Set before StartRun raises its event, so listeners there already see the level as started.
    // Nothing sets it back: a respawn wait holds the world through isWorldIdle alone.
    isLevelStart = true;
    StartRun();
    LevelState = LevelStates::Normal;
    OnLevelStart.Raise();
}

void LevelManager::StartRun() {
    SetWorldIdleState(false);
    if (auto* c = Character()) c->InvokeIdle(false);
    LevelState = LevelStates::Normal;
}

void LevelManager::SetWorldIdleState(bool pauseState) {
    isWorldIdle = pauseState;
    OnWorldMovingStateChanged.Raise(pauseState);
}

// Unpausing depends on LevelState, because not every state lets the world move. Normal resumes
// fully. LevelStart and WaitingAfterRespawn run time at scale 1 but keep the world idle. Tutorial
// clears isPaused yet keeps the world idle and the time scale at 0. The events come last, so they
// carry the flags as finally settled.
void LevelManager::SetPauseState(bool pauseState) {
    isWorldIdle = pauseState;
    isPaused = pauseState;
    engine::Time::SetTimeScale(pauseState ? 0.0f : 1.0f);
    if (!pauseState) {
        switch (LevelState) {
            case LevelStates::Normal:
                isPaused = false;
                isWorldIdle = false;
                engine::Time::SetTimeScale(1);
                break;
            case LevelStates::LevelStart:
            case LevelStates::WaitingAfterRespawn:
                isPaused = false;
                isWorldIdle = true;
                engine::Time::SetTimeScale(1);
                break;
            case LevelStates::Tutorial:
                isPaused = false;
                isWorldIdle = true;
                engine::Time::SetTimeScale(0);
                ZorimDebug::Debug(std::string("[LevelManager.SetpauseState] Tutorial mode isPasued: ") +
                                  BoolText(isPaused) + " isIdle: " + BoolText(isWorldIdle));
                break;
        }
    } else {
        isPaused = true;
        isWorldIdle = true;
        engine::Time::SetTimeScale(0);
    }
    OnPauseStateChanged.Raise(isPaused);
    OnWorldMovingStateChanged.Raise(isWorldIdle);
}

void LevelManager::PlayerDie(bool isObstacle) {
    // Two deadly zones can report her in the same physics step; she dies once.
    if (isDeathPending_) return;
    isDeathPending_ = true;
    isPaused = true;
    if (auto* c = Character()) c->InvokeDeath();
    DelayedInvoke(
        [this, isObstacle] {
            // The flags are cleared and she is restored before the event, so a listener that
            // answers with PlayerDeathHandler finds her back in place.
            isDeathPending_ = false;
            isPaused = false;
            if (auto* c = Character()) {
                c->Respawn();
                c->ResetVelocity(true);
            }
            OnPlayerDie.Raise(isObstacle);
        },
        0.25f);
}

void LevelManager::PlayerDeathHandler(bool isLifesLeft) {
    if (!isLifesLeft) {
        OnLevelLost.Raise();
        return;
    }
    OnPlayerRespawn.Raise();
    SetWorldIdleState(true);
    if (auto* c = Character()) c->InvokeIdle(true);
    // The handle is kept so that InterruptDelayedRespawn can cut this wait short.
    delayedRespawnRoutine = DelayedInvoke([this] { StartRun(); }, respawnDelay);
    // With this state, a pause and unpause during the wait leaves the world idle. StartRun puts it
    // back to Normal.
    LevelState = LevelStates::WaitingAfterRespawn;
}

// Returns false when no respawn wait is running. The waiting routine is stopped first, or it would
// call StartRun a second time when its delay ended.
bool LevelManager::InterruptDelayedRespawn() {
    if (!delayedRespawnRoutine) return false;
    StopRoutine(delayedRespawnRoutine);
    delayedRespawnRoutine = {};
    StartRun();
    LevelState = LevelStates::Normal;
    return true;
}

void LevelManager::FinishLevel(bool isBasicAnimationOn) { EndLevel(isBasicAnimationOn); }

void LevelManager::EndLevel(bool isBasicAnimationOn) {
    // Her body, switched on again inside the finish's trigger, reports her there a second time.
    if (isLevelFinished_) return;
    isLevelFinished_ = true;
    if (isBasicAnimationOn)
        if (auto* c = Character()) c->InvokeDeath();
    DelayedInvoke(
        [this, isBasicAnimationOn] {
            if (isBasicAnimationOn)
                if (auto* c = Character()) c->Respawn();
            OnLevelFinish.Raise();
        },
        0.25f);
}

void LevelManager::SetOffset(float offset) { OnAddOffsetToAllObjects.Raise(offset); }

void LevelManager::SetNewStart(engine::Vec3 newStart, int height) { OnNewStartSet.Raise(newStart, height); }

engine::RoutineHandle LevelManager::DelayedInvoke(std::function<void()> callback, float duration) {
    return StartRoutine(DelayedInvokeRoutine(std::move(callback), duration));
}

engine::Routine LevelManager::DelayedInvokeRoutine(std::function<void()> callback, float duration) {
    co_await engine::WaitSeconds(duration);
    // Cleared before the callback, not after: the callback may reach PlayerDeathHandler through
    // OnPlayerDie, and the handle stored there must survive.
    delayedRespawnRoutine = {};
    callback();
}

}  // namespace nilo
