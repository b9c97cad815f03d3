// The kill zone and the finish only detect the character and hand over to the level manager.
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "level/FinishTrigger.h"
#include "common/GlobalParams.h"
#include "level/KillZone.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(KillZone) { type.Field("isObstacle", &KillZone::isObstacle).Field("cause", &KillZone::cause); }
NILO_COMPONENT(FinishTrigger) { type.Field("isBasicAnimationOn", &FinishTrigger::isBasicAnimationOn); }

void KillZone::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    LevelManager* lm = LevelManager::Find(GetEngine());
    // A second zone touched while she is already dying is no new kill: one death, one death sound.
    if (lm && lm->IsDeathPending()) return;
    OnKilled.Raise(isObstacle);
    if (!cause.empty()) OnKilledBecause.Raise(cause);
    if (lm) lm->PlayerDie(isObstacle);
}

void FinishTrigger::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    if (LevelManager* lm = LevelManager::Find(GetEngine())) lm->FinishLevel(isBasicAnimationOn);
    OnFinishReached.Raise(isBasicAnimationOn);
}

}  // namespace nilo
