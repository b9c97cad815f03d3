/*
 * Sets a flag on an animator when the player enters the trigger; how the light comes on is left to
 * the animator.
 */
#include "progress/RespawnPointVFX.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"

namespace nilo {

NILO_COMPONENT(RespawnPointVFX) { type.Field("animatior", &RespawnPointVFX::animatior); }

void RespawnPointVFX::OnFirstActive() {
    if (!animatior) animatior = Object().GetComponentInChildren<engine::Animator>(true);
}

void RespawnPointVFX::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    // Nothing here clears the flag, so a later entry just sets it again.
    if (auto* a = animatior.Get()) a->SetBool("isActivated", true);
}

}  // namespace nilo
