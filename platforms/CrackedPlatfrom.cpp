/*
 * Starts the shaking animation a short delay after the player enters the trigger, and stops it on
 * events of the level. A new start and an offset of all objects stop it unconditionally; a change
 * of the pool does so only if this platform is now in the pool.
 */
#include "platforms/CrackedPlatfrom.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "placement/Platform.h"
#include "level/PlatformSet.h"
#include "platforms/PlatformCue.h"

namespace nilo {

NILO_COMPONENT(CrackedPlatfrom) {
    type.Field("animator", &CrackedPlatfrom::animator).Field("shakeDelay", &CrackedPlatfrom::shakeDelay);
}

void CrackedPlatfrom::OnCreate() {
    // The platform's own state machine when the designer named none.
    if (!animator) animator = Object().GetComponentInParent<engine::Animator>();
    SetShaking(false);
}

void CrackedPlatfrom::OnFirstActive() {
    if (LevelManager* lm = LevelManager::Find(GetEngine())) {
        newStart_ = lm->OnNewStartSet.Subscribe(this, &CrackedPlatfrom::OnNewStartHandler);
        offset_ = lm->OnAddOffsetToAllObjects.Subscribe(this, &CrackedPlatfrom::OnOffsetHandler);
        if (lm->platformSet) pooled_ = lm->platformSet->OnPlatformListChanged.Subscribe(this, &CrackedPlatfrom::OnPoolChangedHandler);
    }
}

void CrackedPlatfrom::OnDisabled() {
    pooled_.Reset();
    newStart_.Reset();
    offset_.Reset();
}

void CrackedPlatfrom::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    // Jumping up into it from below must not break it.
    if (other.Object().GetTransform().Position().y < GetTransform().Position().y) return;
    // The height is tested once, at entry. Leaving the trigger does not call this off, so a brief
    // touch from above is enough to start the cracking.
    Invoke([this] { StartShake(); }, shakeDelay);
}

// The cue is raised here and not at the landing, so that the sound comes with the crack, after the
// delay.
void CrackedPlatfrom::StartShake() {
    SetShaking(true);
    PlatformCue::Raise("cracked", GetTransform().Position());
}

void CrackedPlatfrom::ResetShake() { SetShaking(false); }
void CrackedPlatfrom::OnOffsetHandler(float) { ResetShake(); }
void CrackedPlatfrom::OnNewStartHandler(engine::Vec3, int) { ResetShake(); }

// The event tells of a change anywhere in the pool, so the platform has to look itself up. The
// pool is asked about the object that carries Platform, which may be a parent of this one.
void CrackedPlatfrom::OnPoolChangedHandler(int) {
    // Handed back to the pool it must be whole: its next use is on offer in the strip, then laid.
    const Platform* platform = Object().GetComponentInParent<Platform>();
    LevelManager* lm = LevelManager::Find(GetEngine());
    if (platform && lm && lm->platformSet && lm->platformSet->Contains(&platform->Object())) ResetShake();
}

void CrackedPlatfrom::SetShaking(bool shaking) {
    if (engine::Animator* a = animator.Get()) a->SetBool("isShaking", shaking);
}

}  // namespace nilo
