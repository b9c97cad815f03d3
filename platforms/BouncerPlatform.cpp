/*
 * Drives the tornado from the player's contacts with its trigger. Entry starts two timers, one to
 * wake the bouncers and one to give the jump back; exit puts the bouncers to sleep and changes her
 * velocity. Only the first timer's handle is kept, for exit to cancel. A death resets the
 * animation triggers, the slow-down and the kick direction.
 */
#include "platforms/BouncerPlatform.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "platforms/Bouncer.h"
#include "platforms/SharedCharacter.h"
#include "platforms/SpeedBoosts.h"
#include "platforms/PlatformCue.h"

namespace nilo {

NILO_COMPONENT(BouncerPlatform) {
    type.Field("tornadoAnimation", &BouncerPlatform::tornadoAnimation)
        .Field("bouncer1", &BouncerPlatform::bouncer1)
        .Field("bouncer2", &BouncerPlatform::bouncer2)
        .Field("slowDown", &BouncerPlatform::slowDown);
}

void BouncerPlatform::OnCreate() {
    if (!tornadoAnimation) tornadoAnimation = GetComponent<engine::Animator>();
    SharedCharacter(character, GetEngine());
}

void BouncerPlatform::OnFirstActive() {
    if (LevelManager* lm = LevelManager::Find(GetEngine()))
        playerDie_ = lm->OnPlayerDie.Subscribe(this, &BouncerPlatform::ResetHandler);
}

void BouncerPlatform::OnDestroyed() {
    playerDie_.Reset();
}

void BouncerPlatform::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    // The bouncers wake 0.3 s after entry, and exit needs the handle to call this off.
    enableCall_ = Invoke([this] { Enable(); }, kBouncersDelay);
    PlatformCue::Raise("bouncer", GetTransform().Position());
    if (engine::Animator* a = tornadoAnimation.Get()) {
        a->SetTrigger("isEnabled");
        // Clears the opposite trigger, so that one left from an earlier pass cannot undo this one.
        a->ResetTrigger("isDisabled");
    }
    if (PlatformerCharacter2D* who = SharedCharacter(character, GetEngine())) who->m_CanJump = false;
    // Not tied to her staying inside: if she is out after 0.5 s, this call still comes 0.8 s later
    // and gives the jump back.
    Invoke([this] { EnableJump(); }, kNoJumpTime);
}

void BouncerPlatform::OnTriggerExit(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    // Out before they woke: left pending, they would wake behind her and kick her at the tornado's
    // mouth on her next pass.
    StopRoutine(enableCall_);
    SetBouncersActive(false);
    if (SpeedBoosts* s = slowDown.Get()) s->DisableSpeedChange();
    // With factors 0.7 and 1.1, a velocity of (10, 4) becomes (7, 4.4).
    if (PlatformerCharacter2D* who = SharedCharacter(character, GetEngine())) who->MultiplyVelocity(kExitCoefX, kExitCoefY);
    if (engine::Animator* a = tornadoAnimation.Get()) {
        a->SetTrigger("isDisabled");
        a->ResetTrigger("isEnabled");
    }
}

void BouncerPlatform::Enable() { SetBouncersActive(true); }

void BouncerPlatform::EnableJump() {
    if (PlatformerCharacter2D* who = SharedCharacter(character, GetEngine())) who->m_CanJump = true;
}

// Switches the bouncers' whole objects, not just the components; an unset bouncer is skipped.
void BouncerPlatform::SetBouncersActive(bool active) {
    if (Bouncer* b = bouncer1.Get()) b->Object().SetActive(active);
    if (Bouncer* b = bouncer2.Get()) b->Object().SetActive(active);
}

void BouncerPlatform::ResetHandler(bool) {
    // Only the first bouncer: the second is switched off when the heroine leaves the tornado.
    if (Bouncer* b = bouncer1.Get()) b->Object().SetActive(false);
    if (engine::Animator* a = tornadoAnimation.Get()) {
        a->ResetTrigger("isDisabled");
        a->ResetTrigger("isEnabled");
    }
    if (SpeedBoosts* s = slowDown.Get()) s->EnableVisibility();
    // Shared by all bouncers; each tornado's handler writes the same value, so their order does
    // not matter.
    Bouncer::isRightOriented = true;
}

}  // namespace nilo
