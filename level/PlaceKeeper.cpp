#include "level/PlaceKeeper.h"

#include <algorithm>
#include <cmath>

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/rigidbody2d.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(PlaceKeeper) {
    type.Field("easeTime", &PlaceKeeper::easeTime)
        .Field("maxSpeed", &PlaceKeeper::maxSpeed)
        .Field("tolerance", &PlaceKeeper::tolerance);
}

void PlaceKeeper::OnFirstActive() {
    character_ = GetComponent<PlatformerCharacter2D>();
    homeX_ = GetTransform().Position().x;
}

bool PlaceKeeper::OnOpenGround() const {
    const PlatformerCharacter2D* who = character_.Get();
    const engine::Rigidbody2D* body = who ? who->Body() : nullptr;
    if (!body || !body->Simulated() || !who->m_Grounded() || !who->m_CanJump) return false;
    const LevelManager* manager = LevelManager::Find(GetEngine());
    return manager && manager->IsLevelStart() && !manager->IsWorldIdle();
}

void PlaceKeeper::OnPhysicsStep() {
    if (!OnOpenGround()) {
        easing_ = false;
        return;
    }
    // Her velocity is the character's own to set: the walk back goes through its operation.
    PlatformerCharacter2D* who = character_.Get();
    const float gap = homeX_ - GetTransform().Position().x;
    if (std::fabs(gap) < tolerance) {
        // Arrived: end the walk back (a velocity someone else gave her is left alone).
        if (easing_) who->SpeedUpCharacter(0);
        easing_ = false;
        return;
    }
    who->SpeedUpCharacter(std::clamp(gap / std::max(easeTime, 1e-3f), -maxSpeed, maxSpeed));
    easing_ = true;
}

}  // namespace nilo
