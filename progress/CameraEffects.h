#pragma once
// The camera's reactions: a short, strong shake when the heroine dies and a small one at every
// pick-up.
#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"

namespace nilo {

class CollectableController;
class LevelManager;
class PerlinShake;

class CameraEffects : public engine::Component {
public:
    engine::Ref<PerlinShake> shaker;                          // designer-set, else the one on this object
    engine::Ref<CollectableController> collectableController;  // designer-set, else the singleton

    static constexpr float kShakeDuration = 0.33f;
    static constexpr float kDeathMagnitude = 0.33f;
    static constexpr float kPickUpMagnitude = 0.1f;

    void PlayerDieHandler(bool isObstacle);
    void OnCurrencyAddedHandler();

    void OnFirstActive() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Subscribe();
    void Shake(float magnitude);
    bool firstActiveDone_ = false;
    engine::Subscription playerDie_;
    engine::Subscription currencyAdded_;
    engine::Ref<LevelManager> levelManager_;
};

}  // namespace nilo
