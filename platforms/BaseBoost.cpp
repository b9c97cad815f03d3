/*
 * Applies an effect on the player's touch and undoes it after a wait, with the effect itself
 * supplied by derived classes through two hooks. curRoutine links the paths: it is set while an
 * effect waits to end, and the end of the wait or a cancel clears it.
 */
#include "platforms/BaseBoost.h"

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(BaseBoost) {
    type.Field("objectsToDisable", &BaseBoost::objectsToDisable)
        .Field("duration", &BaseBoost::duration)
        .Field("sprite", &BaseBoost::sprite)
        .Field("isRestoreOnRespawn", &BaseBoost::isRestoreOnRespawn);
}

void BaseBoost::OnFirstActive() {
    if (LevelManager* lm = LevelManager::Find(GetEngine()))
        respawn_ = lm->OnPlayerRespawn.Subscribe(this, &BaseBoost::OnRespawnHandler);
}

void BaseBoost::OnDestroyed() {
    respawn_.Reset();
    if (LevelManager::Find(GetEngine())) {
        // The routine dies with the component; without this its effect would stay for the rest of the level.
        DisableSpeedChange();
    }
}

void BaseBoost::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    // Also switches off this object's own collider, so the hidden pick-up is not triggered again.
    HidePickUp();
    curRoutine = StartRoutine(EnableBoostRoutine(duration));
}

engine::Routine BaseBoost::EnableBoostRoutine(float seconds) {
    EnableBoostLogic();
    co_await engine::WaitSeconds(seconds);
    DisableBoostLogic();
    // Tells DisableSpeedChange that nothing is left to undo.
    curRoutine = {};
}

void BaseBoost::DisableSpeedChange() {
    if (!curRoutine) return;
    // Stopped before the undo, or the waiting routine would wake later and undo the effect a
    // second time.
    StopAllRoutines();
    DisableBoostLogic();
    curRoutine = {};
}

void BaseBoost::HidePickUp() { SetPickUpShown(false); }

void BaseBoost::EnableVisibility() { SetPickUpShown(true); }

void BaseBoost::SetPickUpShown(bool shown) {
    for (auto& o : objectsToDisable)
        if (engine::SceneObject* obj = o.Get()) obj->SetActive(shown);
    if (engine::SpriteRenderer* s = sprite.Get()) s->SetEnabled(shown);
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(shown);
}

void BaseBoost::OnRespawnHandler() {
    DisableSpeedChange();
    if (isRestoreOnRespawn) EnableVisibility();
}

}  // namespace nilo
