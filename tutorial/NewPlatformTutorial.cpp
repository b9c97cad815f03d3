/*
 * Freezes the world when a trigger is reached and shows step 1 until a real-time wait or a tap
 * ends it. The trigger handler starts ShowPanel; its end and OnScreenTap both raise
 * OnStepDisabled, restart time and bring back the in-game UI.
 */
#include "tutorial/NewPlatformTutorial.h"

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(NewPlatformTutorial) {
    type.Base("TutorialLevelController")
        .Field("sepMinTime", &NewPlatformTutorial::sepMinTime)
        .Method("OnScreenTap", &NewPlatformTutorial::OnScreenTap);
}

void NewPlatformTutorial::OnFirstActive() {
    levelManager = LevelManager::Find(GetEngine());
    // A pointer to a derived class's member does not convert to the base's by itself, hence the
    // cast; it holds because this object is a NewPlatformTutorial.
    ListenToTriggers(static_cast<void (TutorialLevelController::*)(int)>(&NewPlatformTutorial::OnHintReachedHandler));
    if (LevelManager* lm = levelManager.Get())
        pauseSub_ = lm->OnPauseStateChanged.Subscribe(*this, [](bool) {});  // heard, and left alone
    isSubscribed = true;
}

void NewPlatformTutorial::OnDisabled() {
    pauseSub_.Reset();
    triggerSubs_.clear();
    triggers.clear();
    isSubscribed = false;
    StartTime();
}

void NewPlatformTutorial::OnHintReachedHandler(int) {
    if (engine::SceneObject* ui = inGameUI.Get()) ui->SetActive(false);
    curRoutine = StartRoutine(ShowPanel());
    if (LevelManager* lm = levelManager.Get()) lm->LevelState = LevelStates::Tutorial;
    curStep = 1;
    OnStepEnabled.Raise(1);
    engine::Time::SetTimeScale(0);
}

engine::Routine NewPlatformTutorial::ShowPanel() {
    co_await engine::WaitRealSeconds(sepMinTime);
    isSkippable = true;
    // Waits only for the remainder: with stepWaitTime 5 and sepMinTime 1 the two waits are 1 and 4
    // seconds.
    co_await engine::WaitRealSeconds(stepWaitTime - sepMinTime);
    curRoutine = {};
    if (engine::SceneObject* ui = inGameUI.Get()) ui->SetActive(true);
    OnStepDisabled.Raise(1);
    StartTime();
    curStep = -1;
}

void NewPlatformTutorial::OnScreenTap() {
    if (!isSkippable) return;
    if (curRoutine) StopRoutine(curRoutine);
    OnStepDisabled.Raise(1);
    StartTime();
    if (engine::SceneObject* ui = inGameUI.Get()) ui->SetActive(true);
    curStep = -1;
}

}  // namespace nilo
