#pragma once
// The physics controller of Nilo: ground test, jump with its gravity pause at the apex, lift zones,
// the states that forbid jumping, death and respawn poses, and the animation parameters.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {
class Collider;
class Rigidbody2D;
class Animator;
}  // namespace engine

namespace nilo {

class BoneAnimation;

class PlatformerCharacter2D : public engine::Component {
public:
    // Designer-set.
    float m_MaxSpeed = 10;
    float m_JumpForce = 400;
    engine::LayerMaskField m_WhatIsGround;
    engine::Ref<BoneAnimation> boneAnimation;
    engine::Ref<engine::Animator> deathAnimator;

    // These fields are public: writing isJump directly bypasses IsJump(bool) and whatever that
    // setter does besides storing the value.
    bool isAddUpForce = false;
    bool isJump = false;
    float flyForce = 0;
    float startgravityScale = 1;
    bool m_CanJump = true;
    static constexpr float k_GroundedRadius = 0.2f;
    bool highPt = false;

    engine::Event<bool> OnGroundedStateChanged;
    engine::Event<> OnJumped;

    engine::Vec2 Velocity() const;
    // Reader and writer share one name and the argument picks between them: m_Grounded() reads
    // _Grounded, m_Grounded(false) calls the setter.
    bool m_Grounded() const { return _Grounded; }
    void m_Grounded(bool value);
    bool IsJump() const { return isJump; }
    void IsJump(bool value);
    bool FacingRight() const { return m_FacingRight; }

    void CrispJump(float move, bool crouch, bool jump);
    void SimplyMove(float speed);
    // Her horizontal speed: a platform's push (ice) or the walk back to her place sets it.
    void SpeedUpCharacter(float speed);
    void MultiplyVelocity(float coefX, float coefY);
    void AddVerticalVelocity(float _flyForce);
    void AddUpForce(float _flyForce, bool isForceFallAnimation);
    void ExitFalLZone();
    void ResetVelocity(bool isCanjump);
    void SetSlipState(bool isSlip);
    void SetGlueState(bool isGLue);
    void InvokeDeath();
    void Respawn();
    void InvokeIdle(bool isIdle);
    engine::Vec3 GetGround() const;
    void ResetGravityScale();
    engine::Routine DisableGravityForSec(float duration);
    void Flip();

    // Reads the reference afresh on each call. Rigidbody2D is only forward-declared here, so a
    // caller that uses the body needs its full header.
    engine::Rigidbody2D* Body() const { return m_Rigidbody2D.Get(); }

    void OnCreate() override;
    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    void AnimBool(const std::string& name, bool value);
    void AnimFloat(const std::string& name, float value);

    engine::Ref<engine::SceneObject> m_GroundCheck;
    engine::Ref<engine::Rigidbody2D> m_Rigidbody2D;
    bool _Grounded = false;
    bool m_FacingRight = true;
    engine::RoutineHandle gravityDeleayedRoutine;
    std::vector<engine::Collider*> groundsUnderFeet_;  // the ground test's answer, kept for its storage
};

// Turns the "Jump" button into jumps.
class Platformer2DUserControl : public engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<PlatformerCharacter2D> m_Character;
    // Kept on the component, so a value set in one frame is still there in the next.
    bool m_Jump = false;
};

// The on-screen jump button's bindings.
class MobileInput : public engine::Component {
public:
    void OnFirstActive() override;
    void OnJumpButtonPressed();
    void OnJumpButtonPressed_old();

private:
    engine::Ref<PlatformerCharacter2D> m_Character;
};

}  // namespace nilo
