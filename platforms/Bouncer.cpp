#include "platforms/Bouncer.h"

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "platforms/SharedCharacter.h"

namespace nilo {

NILO_COMPONENT(Bouncer) {}

void Bouncer::OnCreate() { SharedCharacter(character, GetEngine()); }

void Bouncer::OnDestroyed() {
    character.Reset();
    // Leaving a level destroys every bouncer that has kicked, so the next level's first kick goes
    // left whatever this one's last kick was.
    isRightOriented = true;
}

void Bouncer::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    PlatformerCharacter2D* who = SharedCharacter(character, GetEngine());
    if (!who) return;
    who->SimplyMove(isRightOriented ? kLeftKick : kRightKick);
    // Flipped only after a kick was given, so a touch that finds no character does not use up a
    // turn.
    isRightOriented = !isRightOriented;
}

}  // namespace nilo
