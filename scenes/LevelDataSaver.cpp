/*
 * Turns a finished level into saved progress. It gathers its sources on first activation, waits
 * for the level's finish event, then unlocks the next level and passes the collected amount,
 * attempts and star score to the progress manager.
 */
#include "scenes/LevelDataSaver.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "level/LevelManager.h"
#include "progress/CollectableController.h"
#include "progress/LifeController.h"
#include "scenes/ProgressManager.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(LevelDataSaver) {
    type.Field("levelManager", &LevelDataSaver::levelManager)
        .Field("progressManager", &LevelDataSaver::progressManager)
        .Field("collectables", &LevelDataSaver::collectables)
        .Field("lifeController", &LevelDataSaver::lifeController);
}

int LevelDataSaver::Score(bool isFullLifes, int currencyAmount, int totalCurrencyAmount) {
    // Single precision on purpose; with nothing to collect the ratio is not a number and earns no star.
    const float ratio = static_cast<float>(currencyAmount) / static_cast<float>(totalCurrencyAmount);
    // The stars add up to 0 to 3: 5 of 10 collected with a life lost gives 1, and 10 of 10 with
    // full lives gives 3.
    int score = 0;
    if (isFullLifes) ++score;
    if (ratio >= 0.5f) ++score;
    if (ratio >= 1.0f) ++score;
    return score;
}

void LevelDataSaver::OnFirstActive() {
    engine::Engine& e = GetEngine();
    if (!levelManager) levelManager = LevelManager::Find(e);
    if (!progressManager) progressManager = e.FindComponent<ProgressManager>();
    if (!collectables)
        collectables = CollectableController::singleton ? CollectableController::singleton
                                                        : e.FindComponent<CollectableController>();
    if (!lifeController) lifeController = e.FindComponent<LifeController>();
    if (LevelManager* lm = levelManager.Get())
        finishSubscription_ = lm->OnLevelFinish.Subscribe(this, &LevelDataSaver::OnLevelFinishHandler);
}

void LevelDataSaver::OnDisabled() { finishSubscription_.Reset(); }

void LevelDataSaver::OnLevelFinishHandler() {
    ProgressManager* progress = progressManager.Get();
    // Tester play leaves here before anything is written, so it doesn't unlock the next level
    // either.
    if (!progress || progress->isTesterPlay) return;
    const int id = ZorimSceneManager::CurrentSceneID();
    progress->UnlockLevel(id + 1);
    const CollectableController* c = collectables.Get();
    const int gathered = c ? c->CurrencyAmount() : 0;
    const int total = c ? c->TotalCurrencyAmount() : 0;
    const LifeController* lives = lifeController.Get();
    // A missing life controller costs the star for full lives; it does not stop the save.
    const int score = Score(lives && lives->IsFullLifes(), gathered, total);
    const int stored = progress->GetCurrencyAmount(id);
    // A poorer replay must not lower the stored amount: with 8 stored and 5 gathered now, 8 is
    // passed on. The score above still comes from this run's 5.
    const int best = stored >= gathered ? stored : gathered;
    // The attempt is added here, at the finish, so this handler doesn't count runs that end
    // earlier.
    progress->UpdateLevelBest(id, true, true, best, total, progress->GetAttempts(id) + 1, score);
}

}  // namespace nilo
