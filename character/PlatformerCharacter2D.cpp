/*
 * Moves a character's rigidbody and passes its state on to the bone animation and the death
 * animator. Each physics step redoes the ground test, sends the animation parameters, applies the
 * lift and, near the top of a jump, starts a routine that eases gravity out and in again.
 * CrispJump, called from the input components, relies on the ground flag which the latest step
 * left behind. The slip, glue, lift-exit and velocity-reset methods all write the same jump
 * permission, so the last call decides. Gravity is scaled from the value read in OnCreate, which
 * must therefore run first.
 */
#include "character/PlatformerCharacter2D.h"

#include "character/BoneAnimation.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "common/ZorimDebug.h"

namespace nilo {

NILO_COMPONENT(PlatformerCharacter2D) {
    type.Field("m_MaxSpeed", &PlatformerCharacter2D::m_MaxSpeed)
        .Field("m_JumpForce", &PlatformerCharacter2D::m_JumpForce)
        .Field("m_WhatIsGround", &PlatformerCharacter2D::m_WhatIsGround)
        .Field("boneAnimation", &PlatformerCharacter2D::boneAnimation)
        .Field("deathAnimator", &PlatformerCharacter2D::deathAnimator)
        .Field("m_CanJump", &PlatformerCharacter2D::m_CanJump);
}
NILO_COMPONENT(Platformer2DUserControl) {}
NILO_COMPONENT(MobileInput) {}

void PlatformerCharacter2D::OnCreate() {
    if (engine::Transform* t = GetTransform().Find("GroundCheck")) m_GroundCheck = &t->Object();
    m_Rigidbody2D = GetComponent<engine::Rigidbody2D>();
    if (m_Rigidbody2D) startgravityScale = m_Rigidbody2D->GravityScale();
}

void PlatformerCharacter2D::OnFirstActive() {
    if (!boneAnimation) boneAnimation = GetEngine().FindComponent<BoneAnimation>();
}

engine::Vec2 PlatformerCharacter2D::Velocity() const {
    return m_Rigidbody2D ? m_Rigidbody2D->Velocity() : engine::Vec2{};
}

// Raises the event before storing, so a listener that reads m_Grounded() still gets the previous
// value. It also fires when nothing changed: a step spent standing on one collider sends false,
// then true.
void PlatformerCharacter2D::m_Grounded(bool value) {
    OnGroundedStateChanged.Raise(value);
    _Grounded = value;
    // Just after takeoff the feet circle can still touch the ground; the speed test keeps that
    // contact from ending the jump while she rises.
    if (value && IsJump() && Velocity().y <= 0) IsJump(false);  // landing ends the jump
}

void PlatformerCharacter2D::IsJump(bool value) {
    isJump = value;
    ZorimDebug::Debug(std::string("isJump = ") + BoolText(value));
}

void PlatformerCharacter2D::AnimBool(const std::string& name, bool value) {
    if (BoneAnimation* b = boneAnimation.Get()) b->SetBool(name, value);
}

void PlatformerCharacter2D::AnimFloat(const std::string& name, float value) {
    if (BoneAnimation* b = boneAnimation.Get()) b->SetFloat(name, value);
}

void PlatformerCharacter2D::OnPhysicsStep() {
    engine::Rigidbody2D* body = m_Rigidbody2D.Get();
    m_Grounded(false);
    const engine::Vec3 feet = GetGround();
    engine::Physics2D::OverlapCircleAll(feet.xy(), k_GroundedRadius, m_WhatIsGround.value, groundsUnderFeet_);
    for (engine::Collider* c : groundsUnderFeet_) {
        // Her own collider may lie inside the circle and must not count as ground.
        if (&c->Object() == &Object()) continue;
        m_Grounded(true);
        AnimBool("Jumped", false);
    }
    AnimBool("Ground", _Grounded);
    AnimFloat("vSpeed", Velocity().y);
    if (isAddUpForce && body) body->AddForce({0, flyForce});
    // The apex is taken a little early, once the upward speed drops under 2: at 3 nothing happens,
    // at 1.9 the pause starts. highPt allows one pause per time in the air.
    if (isJump && !_Grounded && Velocity().y < 2.0f && !highPt) {
        highPt = true;
        ZorimDebug::Debug("highest point!!");
        gravityDeleayedRoutine = StartRoutine(DisableGravityForSec(0.25f));
    }
    // Touching ground arms the next apex pause and cuts short one that is still running.
    if (_Grounded) {
        highPt = false;
        ResetGravityScale();
    }
}

// The first two parameters are ignored. The ground flag is cleared at once, so a second request
// before the next physics step is refused.
void PlatformerCharacter2D::CrispJump(float, bool, bool jump) {
    if (!_Grounded || !m_CanJump || !jump) return;
    m_Grounded(false);
    AnimBool("Jumped", true);
    OnJumped.Raise();
    IsJump(true);
    AnimBool("Ground", false);
    // Sets the vertical speed instead of adding to it, so the takeoff is the same whatever it was
    // before; the horizontal speed stays.
    if (auto* body = m_Rigidbody2D.Get()) body->SetVelocity({body->Velocity().x, m_JumpForce});
}

// The speed is a factor of m_MaxSpeed: 0.5 with a maximum of 10 gives 5. Zero counts as rightward,
// so stopping while facing left turns her around.
void PlatformerCharacter2D::SimplyMove(float speed) {
    if ((speed < 0 && m_FacingRight) || (speed >= 0 && !m_FacingRight)) Flip();
    if (auto* body = m_Rigidbody2D.Get()) body->SetVelocity({m_MaxSpeed * speed, body->Velocity().y});
}

void PlatformerCharacter2D::SpeedUpCharacter(float speed) {
    if (auto* body = m_Rigidbody2D.Get()) body->SetVelocity({speed, body->Velocity().y});
}

void PlatformerCharacter2D::MultiplyVelocity(float coefX, float coefY) {
    // With the flag down, later physics steps start no apex pause; a pause already running goes
    // on.
    isJump = false;
    if (auto* body = m_Rigidbody2D.Get()) {
        engine::Vec2 v = body->Velocity();
        body->SetVelocity({v.x * coefX, v.y * coefY});
    }
}

void PlatformerCharacter2D::AddVerticalVelocity(float _flyForce) {
    if (auto* body = m_Rigidbody2D.Get()) body->SetVelocity(body->Velocity() + engine::Vec2{0, _flyForce});
}

// Stores the force only; OnPhysicsStep applies it in each step until ExitFalLZone. A second call
// replaces the force and does not add to it.
void PlatformerCharacter2D::AddUpForce(float _flyForce, bool isForceFallAnimation) {
    isAddUpForce = true;
    flyForce = _flyForce;
    if (isForceFallAnimation) AnimBool("Fall", true);
}

void PlatformerCharacter2D::ExitFalLZone() {
    AnimBool("Fall", false);
    isAddUpForce = false;
    m_CanJump = true;
    flyForce = 0;
}

void PlatformerCharacter2D::ResetVelocity(bool isCanjump) {
    IsJump(false);
    ResetGravityScale();
    if (auto* body = m_Rigidbody2D.Get()) body->SetVelocity({body->Velocity().x, 0});
    m_CanJump = isCanjump;
}

void PlatformerCharacter2D::SetSlipState(bool isSlip) {
    m_CanJump = !isSlip;
    AnimBool("Slip", isSlip);
}

void PlatformerCharacter2D::SetGlueState(bool isGLue) {
    m_CanJump = !isGLue;
    AnimBool("Glue", isGLue);
}

void PlatformerCharacter2D::InvokeDeath() {
    if (auto* a = deathAnimator.Get()) a->SetBool("isDeath", true);
    if (auto* body = m_Rigidbody2D.Get()) body->SetSimulated(false);
}

void PlatformerCharacter2D::Respawn() {
    // Clears the horizontal speed before simulation resumes, so the run she died in does not carry
    // on.
    SimplyMove(0);
    if (auto* body = m_Rigidbody2D.Get()) body->SetSimulated(true);
    if (!m_FacingRight) Flip();
    if (auto* a = deathAnimator.Get()) a->SetBool("isDeath", false);
}

void PlatformerCharacter2D::InvokeIdle(bool isIdle) { AnimBool("isIdle", isIdle); }

engine::Vec3 PlatformerCharacter2D::GetGround() const {
    if (engine::SceneObject* g = m_GroundCheck.Get()) return g->GetTransform().Position();
    // Without a GroundCheck child the object's own position serves as the feet.
    return GetTransform().Position();
}

void PlatformerCharacter2D::ResetGravityScale() {
    // The routine has to stop first, or its next frame would overwrite the scale set below.
    if (gravityDeleayedRoutine) {
        StopRoutine(gravityDeleayedRoutine);
        gravityDeleayedRoutine = {};
    }
    if (auto* body = m_Rigidbody2D.Get()) body->SetGravityScale(startgravityScale);
}

// Lowers gravity linearly to about zero over the first half and raises it again over the second.
// With a duration of 0.25 and a physics step of 0.02, the first frame gives 0.84 of the start
// scale, the seventh is near zero and the thirteenth is the last.
engine::Routine PlatformerCharacter2D::DisableGravityForSec(float duration) {
    ZorimDebug::Debug("Scale changed");
    float p = 0;
    // Counts physics steps once per frame: the pause is a fixed number of frames long.
    while (p <= duration / 2) {
        p += engine::Time::FixedDeltaTime();
        if (auto* body = m_Rigidbody2D.Get()) body->SetGravityScale(startgravityScale * (1 - 2 * p / duration));
        co_await engine::NextFrame();
    }
    while (p <= duration) {
        p += engine::Time::FixedDeltaTime();
        if (auto* body = m_Rigidbody2D.Get()) body->SetGravityScale(startgravityScale * (2 * p / duration - 1));
        co_await engine::NextFrame();
    }
    // The last step can overshoot the duration, so the exact start scale is put back.
    if (auto* body = m_Rigidbody2D.Get()) body->SetGravityScale(startgravityScale);
    // An empty handle tells ResetGravityScale that there is no routine left to stop.
    gravityDeleayedRoutine = {};
    ZorimDebug::Debug("scale changed back");
}

void PlatformerCharacter2D::Flip() {
    m_FacingRight = !m_FacingRight;
    engine::Vec3 s = GetTransform().LocalScale();
    s.x = -s.x;
    GetTransform().SetLocalScale(s);
}

void Platformer2DUserControl::OnCreate() { m_Character = GetComponent<PlatformerCharacter2D>(); }

void Platformer2DUserControl::OnFrame() {
    if (engine::Input::GetButtonDown("Jump")) m_Jump = true;
    if (m_Jump) {
        if (auto* c = m_Character.Get()) c->CrispJump(0, false, true);
        m_Jump = false;  // a request that cannot be carried out now is dropped
    }
}

// Searches the whole engine, since the button need not sit on the character's object as
// Platformer2DUserControl must.
void MobileInput::OnFirstActive() { m_Character = GetEngine().FindComponent<PlatformerCharacter2D>(); }

void MobileInput::OnJumpButtonPressed() {
    if (auto* c = m_Character.Get()) c->CrispJump(0, false, true);
}

void MobileInput::OnJumpButtonPressed_old() {
    engine::Log::Info("pressed");
    engine::VirtualButtons::Press("Jump");
    engine::VirtualButtons::Release("Jump");
}

}  // namespace nilo
