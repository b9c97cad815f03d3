/*
 * Turns the parameters sent by the character controller into skeletal animation changes, and those
 * changes into events that set off dust puffs. Each SetBool or SetFloat stores one value and
 * re-evaluates the whole state at once, so the order in which parameters arrive matters. The
 * choice depends on the last animation's name as well as on the parameters, which keeps an
 * animation from being restarted at every call. DustAnimation subscribes to one of the raised
 * events while it is enabled and places its puff by a short cast to the ground.
 */
#include "character/BoneAnimation.h"

#include "character/PlatformerCharacter2D.h"
#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics2d.h"

namespace nilo {

NILO_COMPONENT(BoneAnimation) {}
NILO_COMPONENT(DustAnimation) {
    type.Field("leftLegAnimator", &DustAnimation::leftLegAnimator)
        .Field("rightLegAnimator", &DustAnimation::rightLegAnimator)
        .Field("niloAnimator", &DustAnimation::niloAnimator)
        .Field("nilo", &DustAnimation::nilo)
        .Field("isJump", &DustAnimation::isJump)
        .Field("layers", &DustAnimation::layers)
        .Field("offset", &DustAnimation::offset);
}

void BoneAnimation::OnFirstActive() { dragonAnimation = GetComponent<engine::SkeletonAnimation>(); }

// A name that matches nothing, such as the controller's "Jumped", changes no field but still
// re-evaluates the state.
void BoneAnimation::SetBool(const std::string& name, bool value) {
    if (name == "Ground") ground = value;
    else if (name == "Slip") slip = value;
    else if (name == "Glue") glue = value;
    else if (name == "isIdle") isIdle = value;
    else if (name == "Fall") isForceFall = value;
    UpdateState();
}

void BoneAnimation::SetFloat(const std::string& name, float value) {
    if (name == "vSpeed") vSpeed = value;
    UpdateState();
}

void BoneAnimation::UpdateState() {
    engine::SkeletonAnimation* player = dragonAnimation.Get();
    // Without a player the parameters are still kept, and the next call that finds one uses them.
    if (!player) return;
    // "Last" is read anew at each step, so an animation started above counts below.
    auto last = [player]() -> const std::string& { return player->LastAnimationName(); };
    const double v = vSpeed;
    // Leaving the ground without a jump: from "Run" the fall needs -0.4 or less, while from "Jump"
    // below, anything under -0.2 will do. At -0.3 a jump turns into a fall but a run goes on.
    if (v <= -0.4 && !ground && last() == "Run") player->FadeIn("Fall");
    if (v > 0 && !ground && last() == "Run") {
        player->FadeIn("Jump");
        OnJumped.Raise();
    }
    if (v < -0.2 && last() == "Jump") player->FadeIn("Fall");
    if (isForceFall && last() != "Fall") player->FadeIn("Fall");
    // Slip, glue, idle and the return to "Run" wait for the ground; a forced fall, handled above,
    // does not.
    if (!ground) return;
    if (!isIdle && !slip && !glue && !isForceFall && last() != "Run") {
        player->FadeIn("Run");
        OnLanded.Raise();
    }
    if (slip && last() != "Slip") {
        player->FadeIn("Slip");
        OnSlipped.Raise();
    }
    if (glue && last() != "Glue") player->FadeIn("Glue");
    if (isIdle && last() != "Idle") player->FadeIn("Idle");
}

// Subscribes to take-off or landing, never both, so changing isJump while enabled has no effect
// until the next enable.
void DustAnimation::OnEnabled() {
    if (BoneAnimation* b = niloAnimator.Get())
        takeOffOrLanding_ = (isJump ? b->OnJumped : b->OnLanded).Subscribe(this, &DustAnimation::EmitPuffs);
}

void DustAnimation::OnDisabled() { takeOffOrLanding_.Reset(); }

void DustAnimation::EmitPuffs() {
    PlatformerCharacter2D* c = nilo.Get();
    if (!c) return;
    const engine::Vec3 feet = c->GetGround();
    // Looks half a unit below the feet; with no ground there, the puff is skipped and the object
    // stays where it was.
    engine::RaycastHit2D hit = engine::Physics2D::Linecast(feet.xy(), feet.xy() - engine::Vec2{0, 0.5f}, layers.value);
    if (!hit) return;
    engine::Vec3 at{hit.point.x, hit.point.y, 0};
    if (!isJump) at += offset;
    GetTransform().SetPosition(at);
    if (auto* a = leftLegAnimator.Get()) a->SetTrigger("Puff");
    if (auto* a = rightLegAnimator.Get()) a->SetTrigger("Puff");
}

}  // namespace nilo
