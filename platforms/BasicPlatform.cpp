/*
 * Passes the player's contacts with the trigger on to an animator as one bool, and raises the
 * "basic" cue on entry.
 */
#include "platforms/BasicPlatform.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "platforms/PlatformCue.h"

namespace nilo {

NILO_COMPONENT(BasicPlatform) { type.Field("animator", &BasicPlatform::animator); }

void BasicPlatform::OnCreate() {
    // The platform's own state machine when the designer named none.
    if (!animator) animator = Object().GetComponentInParent<engine::Animator>();
    // Starts at rest, whatever value the state machine begins with.
    SetShaking(false);
}

void BasicPlatform::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    SetShaking(true);
    PlatformCue::Raise("basic", GetTransform().Position());
}

void BasicPlatform::OnTriggerExit(engine::Collider& other) {
    if (other.Object().Tag() == GlobalParams::TAG_PLAYER) SetShaking(false);
}

void BasicPlatform::SetShaking(bool shaking) {
    // A platform without an animator just does not wobble; its cue is raised all the same.
    if (engine::Animator* a = animator.Get()) a->SetBool("isShaking", shaking);
}

}  // namespace nilo
