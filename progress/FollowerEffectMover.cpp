/*
 * Plays a single clip in both directions from one trigger zone: entering runs it from start to
 * end, leaving runs it from end to start. The clip player stays disabled until the first of these
 * events.
 */
#include "progress/FollowerEffectMover.h"

#include "engine/animation/clip_player.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "common/ZorimDebug.h"

namespace nilo {

NILO_COMPONENT(FollowerEffectMover) { type.Field("anim", &FollowerEffectMover::anim); }

void FollowerEffectMover::OnFirstActive() {
    if (!anim) anim = Object().GetComponentInChildren<engine::ClipPlayer>(true);
    // The follower waits until the character comes near.
    if (auto* a = anim.Get()) a->SetEnabled(false);
}

void FollowerEffectMover::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    if (auto* a = anim.Get()) {
        a->SetEnabled(true);
        a->SetNormalizedTime(kApproachClip, 0);
        a->SetSpeed(kApproachClip, 1);
        a->Play(kApproachClip);
    }
    // Raised even when no clip player was found. The event is static, so a listener hears the
    // zones of all followers.
    OnFollwerShow.Raise();
}

void FollowerEffectMover::OnTriggerExit(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    ZorimDebug::Debug("Nilo left kill zone!");
    if (auto* a = anim.Get()) {
        a->SetEnabled(true);
        // Reverse play needs the end as its starting point, even if she leaves before the approach
        // is over.
        a->SetNormalizedTime(kApproachClip, 1);
        a->SetSpeed(kApproachClip, -1);
        a->Play(kApproachClip);
    }
}

}  // namespace nilo
