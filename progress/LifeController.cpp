/*
 * Answers the level manager's OnPlayerDie by trying to take one life and handing the result
 * straight back through PlayerDeathHandler. Listeners of OnLifeCountChanged hear the new count
 * before that answer is given.
 */
#include "progress/LifeController.h"

#include "engine/core/reflection.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(LifeController) { type.Field("maxLifes", &LifeController::maxLifes); }

void LifeController::OnCreate() { curLifes = maxLifes; }

void LifeController::OnFirstActive() {
    levelManager = LevelManager::Find(GetEngine());
    if (auto* lm = levelManager.Get()) playerDie_ = lm->OnPlayerDie.Subscribe(this, &LifeController::PlayerDieHandler);
}

void LifeController::OnDestroyed() { playerDie_.Reset(); }

void LifeController::PlayerDieHandler(bool /*isObstacle*/) {
    // Decide first: the level manager must hear the answer from inside the death event.
    const bool goOn = TryDecreaseLifeCount(1);
    if (auto* lm = levelManager.Get()) lm->PlayerDeathHandler(goOn);
}

bool LifeController::TryDecreaseLifeCount(int amount) {
    if (isGodMode_) return true;
    const int left = curLifes - amount;
    // Zero left still means a respawn: from 3 lives, three deaths return true (2, 1, 0 left) and
    // the fourth returns false, with the count and the listeners untouched.
    if (left < 0) return false;
    curLifes = left;
    OnLifeCountChanged.Raise(left);
    return true;
}

}  // namespace nilo
