#pragma once
// A body the physics world moves: dynamic (gravity, forces, contacts), kinematic (moved by its
// velocity or MovePosition) or static. Colliders on its object and its children belong to it.
// Before each step the world takes the object's transform if someone moved it; after the step
// the body's position and rotation are written back to the transform.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider;
class Physics2D;

// Numbered as scene files give them.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
public:
    // Designer-set; change them through the setters at run time (direct writes are picked up
    // before the next step).
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    bool simulated = true;
    bool fixedRotation = false;
    float mass = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;

    RigidbodyType2D BodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D type);
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float scale);
    // Off: no gravity, no motion, no contacts, no triggers; back on, overlaps are reported afresh.
    bool Simulated() const { return simulated; }
    void SetSimulated(bool on);
    bool FixedRotation() const { return fixedRotation; }
    void SetFixedRotation(bool fixed);
    float Mass() const { return mass; }
    void SetMass(float m);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 Position() const;
    float Rotation() const;
    // Arrives there through the next physics step (colliding on the way for dynamic bodies).
    void MovePosition(Vec2 position);
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    // --- used by the physics system and the colliders -----------------------------------------
    BodyId Id() const { return body_; }
    // Creates the body if it does not exist yet (a collider may come before its body in the list).
    BodyId EnsureBody();
    void PushToWorld();    // before a step: transform moves and field changes
    void ReadFromWorld();  // after a step: the body's pose into the transform

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class Physics2D;
    friend class Collider;
    void PushFields();

    Physics2D* system_ = nullptr;
    BodyId body_;
    std::vector<Collider*> colliders_;
    // What was last exchanged with the world, to send only changes.
    Vec2 syncedPosition_;  // the transform's pose at the last exchange
    float syncedRotation_ = 0;
    Vec2 bodyPosition_;    // the body's pose at the last exchange
    float bodyRotation_ = 0;
    RigidbodyType2D syncedType_ = RigidbodyType2D::Dynamic;
    float syncedGravity_ = 1, syncedMass_ = 1, syncedLinearDrag_ = 0, syncedAngularDrag_ = 0.05f;
    bool syncedFixedRotation_ = false, syncedSimulated_ = true;
    Vec2 pendingVelocity_;
};

}  // namespace engine
