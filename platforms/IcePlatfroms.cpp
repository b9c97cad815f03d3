/*
 * Takes over the heroine's speed and footing while she is in the trigger. Entry saves her
 * horizontal speed, each stay call sets slip or glue and the platform's own speed, and exit hands
 * the saved speed back and schedules the release. isLeft marks the platform as used: all three
 * trigger handlers do nothing to her while it is set.
 */
#include "platforms/IcePlatfroms.h"

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "placement/Platform.h"
#include "level/PlatformSet.h"
#include "platforms/SharedCharacter.h"
#include "platforms/PlatformCue.h"

namespace nilo {

NILO_COMPONENT(IcePlatfroms) {
    type.Field("speed", &IcePlatfroms::speed).Field("isSlippery", &IcePlatfroms::isSlippery);
}

void IcePlatfroms::OnCreate() { SharedCharacter(character, GetEngine()); }

void IcePlatfroms::OnFirstActive() {
    if (LevelManager* lm = LevelManager::Find(GetEngine())) {
        respawn_ = lm->OnPlayerRespawn.Subscribe(this, &IcePlatfroms::OnRespawnHandler);
        if (lm->platformSet) pooled_ = lm->platformSet->OnPlatformListChanged.Subscribe(this, &IcePlatfroms::OnPoolChangedHandler);
    }
}

void IcePlatfroms::OnDestroyed() {
    character.Reset();
    respawn_.Reset();
    pooled_.Reset();
}

void IcePlatfroms::OnRespawnHandler() { isLeft = false; }

void IcePlatfroms::OnPoolChangedHandler(int) {
    // Handed back to the pool it is fresh ice again: laid anew, it must hold her like any other.
    const Platform* platform = Object().GetComponentInParent<Platform>();
    LevelManager* lm = LevelManager::Find(GetEngine());
    if (platform && lm && lm->platformSet && lm->platformSet->Contains(&platform->Object())) isLeft = false;
}

// She counts as on the ice only at or beyond its position in x and at or above it in y. With the
// ice at (10, 2), a heroine at (10.5, 2) counts; one at (9.8, 2) or (10.5, 1.9) does not.
bool IcePlatfroms::IsOnIce(const engine::Collider& other) const {
    if (isLeft || other.Object().Tag() != GlobalParams::TAG_PLAYER) return false;
    const engine::Vec3 who = other.Object().GetTransform().Position();
    const engine::Vec3 ice = GetTransform().Position();
    return who.y >= ice.y && who.x >= ice.x;
}

void IcePlatfroms::OnTriggerEnter(engine::Collider& other) {
    PlatformerCharacter2D* who = SharedCharacter(character, GetEngine());
    if (!who || !IsOnIce(other)) return;
    who->SetGlueState(false);
    // Saved before OnTriggerStay sets the platform's speed, since exit gives this value back.
    startSpeed = who->Velocity().x;
    PlatformCue::Raise(isSlippery ? "ice" : "glue", GetTransform().Position());
}

void IcePlatfroms::OnTriggerStay(engine::Collider& other) {
    PlatformerCharacter2D* who = SharedCharacter(character, GetEngine());
    if (!who || !IsOnIce(other)) return;
    // Set again on each stay call, so a delayed release from an earlier platform cannot free her
    // for long while she is on this one.
    if (isSlippery) who->SetSlipState(true);
    else who->SetGlueState(true);
    who->SpeedUpCharacter(speed);
}

void IcePlatfroms::OnTriggerExit(engine::Collider& other) {
    PlatformerCharacter2D* who = SharedCharacter(character, GetEngine());
    if (!who || isLeft || other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    // With the platform at x = 10, an exit at 10.4 is ignored and the platform stays in use; one
    // at 10.5 or beyond ends it.
    if (other.Object().GetTransform().Position().x < GetTransform().Position().x + xDelta) return;
    ReleaseCharacter(*who);
    who->SpeedUpCharacter(startSpeed);
    isLeft = true;
}

void IcePlatfroms::ReleaseCharacter(PlatformerCharacter2D& who) const {
    // Real time, so a pause right after leaving cannot keep her stuck. The call belongs to the
    // heroine, not to this platform: a platform taken away meanwhile must not leave her unable to jump.
    const bool slippery = isSlippery;
    // The delayed call captures this reference and a copy of the flag, not `this`, so it can run
    // after the platform is gone. The wait is three frames' worth of time: 0.05 s at 60 frames a
    // second.
    engine::Ref<PlatformerCharacter2D> target = &who;
    GetEngine().Routines().CallAfterReal(
        3 * engine::Time::DeltaTime(),
        [target, slippery] {
            if (PlatformerCharacter2D* c = target.Get()) {
                if (slippery) c->SetSlipState(false);
                else c->SetGlueState(false);
            }
        },
        &character, who.LifeHandle());
}

}  // namespace nilo
