/*
 * Latches on the heroine's entry so that a step is raised once, and clears the latch when the
 * level manager reports a respawn. Disabling the component drops the respawn subscription, and
 * enabling it again restores it.
 */
#include "tutorial/TutorialTrigger.h"

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(TutorialTrigger) {
    type.Field("tutorialStep", &TutorialTrigger::tutorialStep);
    type.Field("levelManager", &TutorialTrigger::levelManager);
}

void TutorialTrigger::ResetTutorialPoint() { isFired = false; }

void TutorialTrigger::OnFirstActive() {
    started_ = true;
    if (!levelManager) levelManager = LevelManager::Find(GetEngine());
    ListenForRespawn();
}

void TutorialTrigger::OnEnabled() {
    // Before OnFirstActive has run the level manager may still be unset, so the first subscription
    // is left to it.
    if (started_) ListenForRespawn();
}

void TutorialTrigger::OnDisabled() { respawnSub_.Reset(); }

void TutorialTrigger::ListenForRespawn() {
    // A live subscription is kept, not replaced.
    if (LevelManager* lm = levelManager.Get(); lm && !respawnSub_)
        respawnSub_ = lm->OnPlayerRespawn.Subscribe(this, &TutorialTrigger::ResetTutorialPoint);
}

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    // Nobody to run the step: stay armed, so a controller that comes later still hears it.
    if (OnTutorialStepReached.Empty() || isFired) return;
    OnTutorialStepReached.Raise(tutorialStep);
    isFired = true;
}

}  // namespace nilo
