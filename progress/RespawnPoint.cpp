/*
 * Records the first time the player reaches this checkpoint and reports it to the respawn manager.
 * Before that, it stores its offset from the associated platform and, at level start, takes over
 * that platform's height.
 */
#include "progress/RespawnPoint.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "placement/Platform.h"
#include "progress/RespawnManager.h"

namespace nilo {

NILO_COMPONENT(RespawnPoint) {
    type.Field("height", &RespawnPoint::height).Field("associatedPlatform", &RespawnPoint::associatedPlatform);
}

void RespawnPoint::OnFirstActive() {
    levelManager = LevelManager::Find(GetEngine());
    respawnManager = RespawnManager::_singleton ? RespawnManager::_singleton
                                                : GetEngine().FindComponent<RespawnManager>();
    if (Platform* platform = associatedPlatform.Get())
        platformDeltaPos = GetTransform().Position() - platform->GetTransform().Position();
    if (auto* lm = levelManager.Get()) levelStart_ = lm->OnLevelStart.Subscribe(this, &RespawnPoint::OnLevelStartHandler);
}

void RespawnPoint::OnDisabled() { levelStart_.Reset(); }

void RespawnPoint::OnLevelStartHandler() {
    // Without a platform the designer's height stays in force.
    if (Platform* platform = associatedPlatform.Get()) height = platform->height;
}

void RespawnPoint::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    // Other triggers on the object (the light, the follower zone) may still report in this pass.
    if (reached_) return;
    reached_ = true;
    // RespawnReached runs before metPosition is written, so code inside that call can't rely on
    // metPosition yet.
    if (auto* rm = respawnManager.Get()) rm->RespawnReached(this);
    metPosition = GetTransform().Position();
    // Switches off all trigger colliders on this object, including those that serve its other
    // components. Solid colliders keep working.
    for (auto* c : Object().GetComponents<engine::Collider>())
        if (c->IsTrigger()) c->SetEnabled(false);
}

}  // namespace nilo
