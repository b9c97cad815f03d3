/*
 * Shakes the camera on a death or a pick-up by writing new settings into the shaker. The
 * subscriptions last while the component is enabled and are made again when it is re-enabled.
 */
#include "progress/CameraEffects.h"

#include "effects/PerlinShake.h"
#include "engine/core/reflection.h"
#include "level/LevelManager.h"
#include "progress/CollectableController.h"

namespace nilo {

NILO_COMPONENT(CameraEffects) {
    type.Field("shaker", &CameraEffects::shaker).Field("collectableController", &CameraEffects::collectableController);
}

void CameraEffects::OnFirstActive() {
    if (!shaker) shaker = GetComponent<PerlinShake>();
    if (!collectableController) collectableController = CollectableController::singleton;
    levelManager_ = LevelManager::Find(GetEngine());
    firstActiveDone_ = true;
    Subscribe();
}

// A camera switched off and on again (a panel, a cut-scene) must keep shaking afterwards.
void CameraEffects::OnEnabled() {
    // Before OnFirstActive the level manager and the fallback references are not yet looked up, so
    // that method makes the first subscription itself.
    if (firstActiveDone_) Subscribe();
}

void CameraEffects::Subscribe() {
    if (auto* lm = levelManager_.Get()) playerDie_ = lm->OnPlayerDie.Subscribe(this, &CameraEffects::PlayerDieHandler);
    if (auto* c = collectableController.Get())
        currencyAdded_ = c->OnCurrencyAdded.Subscribe(this, &CameraEffects::OnCurrencyAddedHandler);
}

void CameraEffects::OnDisabled() {
    playerDie_.Reset();
    currencyAdded_.Reset();
}

void CameraEffects::Shake(float magnitude) {
    auto* s = shaker.Get();
    if (!s) return;
    // Both kinds of shake write the same fields, so the latest wins: a pick-up just after a death
    // replaces magnitude 0.33 with 0.1.
    s->duration = kShakeDuration;
    s->magnitude = magnitude;
    s->testPosition = true;
}

void CameraEffects::PlayerDieHandler(bool) { Shake(kDeathMagnitude); }
void CameraEffects::OnCurrencyAddedHandler() { Shake(kPickUpMagnitude); }

}  // namespace nilo
