#pragma once
// Sits in each level scene and writes the result of a finish into the progress store: it opens the
// catalogue entry after the running level, then stores the stars (all lives kept, at least half of
// the collectables, all of them), the best collectables count and one more finish.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace nilo {

class LevelManager;
class ProgressManager;
class CollectableController;
class LifeController;

class LevelDataSaver : public engine::Component {
public:
    // Designer-set or found when first active.
    engine::Ref<LevelManager> levelManager;
    engine::Ref<ProgressManager> progressManager;
    engine::Ref<CollectableController> collectables;
    engine::Ref<LifeController> lifeController;

    // The stars of a finish, 0..3.
    static int Score(bool isFullLifes, int currencyAmount, int totalCurrencyAmount);

    void OnFirstActive() override;
    void OnDisabled() override;

private:
    void OnLevelFinishHandler();
    engine::Subscription finishSubscription_;
};

}  // namespace nilo
