/*
 * Acts on the heroine through the three phases of a trigger contact: entry resets her velocity and
 * raises the cue, each stay call pushes her up, and exit ends the state.
 */
#include "platforms/PropellerPlatform.h"

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "platforms/SharedCharacter.h"
#include "platforms/PlatformCue.h"

namespace nilo {

NILO_COMPONENT(PropellerPlatform) { type.Field("deacceleration", &PropellerPlatform::deacceleration); }

void PropellerPlatform::OnCreate() { SharedCharacter(character, GetEngine()); }

// Empties the reference for all propellers; the others look her up again at their next contact.
void PropellerPlatform::OnDestroyed() { character.Reset(); }

void PropellerPlatform::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    if (PlatformerCharacter2D* who = SharedCharacter(character, GetEngine())) who->ResetVelocity(false);
    PlatformCue::Raise("propeller", GetTransform().Position());
}

void PropellerPlatform::OnTriggerStay(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    // The push is renewed on each stay call, so it ends with the contact and needs no timer.
    if (PlatformerCharacter2D* who = SharedCharacter(character, GetEngine())) who->AddUpForce(deacceleration, true);
}

void PropellerPlatform::OnTriggerExit(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    if (PlatformerCharacter2D* who = SharedCharacter(character, GetEngine())) who->ExitFalLZone();
}

}  // namespace nilo
