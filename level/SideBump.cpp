#include "level/SideBump.h"

#include "character/PlatformerCharacter2D.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(SideBump) {
    type.Field("nilo", &SideBump::nilo)
        .Field("markAnimator", &SideBump::markAnimator)
        .Field("layers", &SideBump::layers)
        .Field("reach", &SideBump::reach);
}

void SideBump::OnFirstActive() {
    if (!nilo) nilo = GetEngine().FindComponent<PlatformerCharacter2D>();
}

bool SideBump::WorldMoving() const {
    const LevelManager* manager = LevelManager::Find(GetEngine());
    return manager && manager->IsLevelStart() && !manager->IsWorldIdle();
}

bool SideBump::SideAhead(engine::Vec3& at) const {
    const PlatformerCharacter2D* who = nilo.Get();
    const engine::Rigidbody2D* body = who ? who->Body() : nullptr;
    const auto* box = who ? who->GetComponent<engine::BoxCollider2D>() : nullptr;
    if (!body || !body->Simulated() || !box) return false;
    const engine::Rect r = box->Bounds();
    if (r.w <= 0 || r.h <= 0) return false;
    // Three lines from her middle to just past her front: at the waist, the hood and the knees (the
    // mark goes to the first that meets a side). The ground she stands on lies below the lowest; a
    // step's face reaches at least one.
    const float fromX = r.x + r.w * 0.5f;
    const float toX = r.x + r.w + reach;
    for (const float share : {0.5f, 0.9f, 0.15f}) {
        const float y = r.y + r.h * share;
        const engine::RaycastHit2D hit = engine::Physics2D::Linecast({fromX, y}, {toX, y}, layers.value);
        // A face turned toward her, not a slope or a top she brushes.
        if (hit && !hit.collider->IsTrigger() && hit.normal.x < -0.7f) {
            at = {hit.point.x, hit.point.y, 0};
            return true;
        }
    }
    return false;
}

void SideBump::OnPhysicsStep() {
    engine::Vec3 at;
    const bool touching = WorldMoving() && SideAhead(at);
    if (touching && !pressed_) {
        GetTransform().SetPosition(at);
        if (engine::Animator* mark = markAnimator.Get()) mark->SetTrigger("Bump");
        OnBumped.Raise(at);
    }
    pressed_ = touching;
}

}  // namespace nilo
