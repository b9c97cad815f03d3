/*
 * Keeps a scene object's transform and designer fields in step with one physics body. Copies of
 * the last exchanged values for both sides let each direction send only what differs. PushToWorld
 * runs before a step and sends changed fields, then a moved transform; ReadFromWorld runs after it
 * and writes the body's pose back. EnsureBody creates the body on demand, and until then the field
 * setters just store their values.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics2d.h"

namespace engine {

NILO_COMPONENT(Rigidbody2D) {
    type.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("simulated", &Rigidbody2D::simulated)
        .Field("fixedRotation", &Rigidbody2D::fixedRotation)
        .Field("mass", &Rigidbody2D::mass)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("angularDrag", &Rigidbody2D::angularDrag);
}

namespace {

// Anything other than Kinematic or Static, even a number outside the enum, becomes Dynamic.
BodyType ToBodyType(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return BodyType::Kinematic;
        case RigidbodyType2D::Static: return BodyType::Static;
        default: return BodyType::Dynamic;
    }
}

}  // namespace

// Returns the existing id at once, so repeated calls are cheap. Without a physics system the id is
// null and nothing is stored, so a later call tries again.
BodyId Rigidbody2D::EnsureBody() {
    if (body_) return body_;
    system_ = Physics2D::Of(GetEngine());
    if (!system_) return {};
    PhysicsWorld& w = system_->World();
    const Transform& t = GetTransform();
    BodyDef bd;
    bd.type = ToBodyType(bodyType);
    bd.position = t.Position().xy();
    bd.angleDegrees = t.Rotation();
    bd.velocity = pendingVelocity_;
    bd.gravityScale = gravityScale;
    bd.fixedRotation = fixedRotation;
    // A collider can ask for the body while this component is inactive; the body then exists but
    // takes no part in the simulation.
    bd.simulated = simulated && IsActiveAndEnabled();
    bd.linearDamping = linearDrag;
    bd.angularDamping = angularDrag;
    body_ = w.CreateBody(bd);
    w.SetMass(body_, mass);
    // The copies start equal to what was just sent, so the next PushFields finds nothing to send.
    syncedType_ = bodyType;
    syncedGravity_ = gravityScale;
    syncedMass_ = mass;
    syncedLinearDrag_ = linearDrag;
    syncedAngularDrag_ = angularDrag;
    syncedFixedRotation_ = fixedRotation;
    syncedSimulated_ = bd.simulated;
    syncedPosition_ = bodyPosition_ = bd.position;
    syncedRotation_ = bodyRotation_ = bd.angleDegrees;
    system_->Add(*this);
    // Colliders that joined before this body existed sit on bodies of their own; bring them over.
    for (Collider* c : Object().GetComponentsInChildren<Collider>(true))
        if (c->Id() && c->AttachedRigidbody() != this && c->FindRigidbody() == this) c->Reattach();
    return body_;
}

// Needs a live body; callers check body_ first. Each field is compared with the value last sent,
// so direct writes are caught too: gravityScale going from 1 to 0 sends 0 once, and the next call
// finds 0 on both sides.
void Rigidbody2D::PushFields() {
    PhysicsWorld& w = system_->World();
    if (bodyType != syncedType_) {
        w.SetBodyType(body_, ToBodyType(bodyType));
        syncedType_ = bodyType;
    }
    if (gravityScale != syncedGravity_) w.SetGravityScale(body_, syncedGravity_ = gravityScale);
    if (mass != syncedMass_) w.SetMass(body_, syncedMass_ = mass);
    if (fixedRotation != syncedFixedRotation_) w.SetFixedRotation(body_, syncedFixedRotation_ = fixedRotation);
    // Both damping values travel in one call, so a change to either sends the pair.
    if (linearDrag != syncedLinearDrag_ || angularDrag != syncedAngularDrag_) {
        syncedLinearDrag_ = linearDrag;
        syncedAngularDrag_ = angularDrag;
        w.SetDamping(body_, linearDrag, angularDrag);
    }
    // The world gets the combined state: switching the component off stops the body even while the
    // simulated field stays true.
    const bool sim = simulated && IsActiveAndEnabled();
    if (sim != syncedSimulated_) w.SetSimulated(body_, syncedSimulated_ = sim);
}

void Rigidbody2D::PushToWorld() {
    if (!body_) return;
    PushFields();
    const Transform& t = GetTransform();
    const Vec2 p = t.Position().xy();
    const float r = t.Rotation();
    // An exact comparison works here because ReadFromWorld stores the transform as it reads back,
    // so an untouched transform compares equal.
    if (p == syncedPosition_ && r == syncedRotation_) return;
    // Someone moved the object: the body is placed where the transform now says.
    PhysicsWorld& w = system_->World();
    w.SetTransform(body_, p, r);
    syncedPosition_ = p;
    syncedRotation_ = r;
    // The pose is read back instead of copied from p and r, so ReadFromWorld does not mistake a
    // conversion difference for motion.
    bodyPosition_ = w.Position(body_);
    bodyRotation_ = w.AngleDegrees(body_);
}

// Skips bodies the step does not move, leaving their transforms alone. A body whose pose is
// unchanged writes nothing either.
void Rigidbody2D::ReadFromWorld() {
    if (!body_ || !syncedSimulated_ || bodyType == RigidbodyType2D::Static) return;
    PhysicsWorld& w = system_->World();
    const Vec2 p = w.Position(body_);
    const float r = w.AngleDegrees(body_);
    if (p == bodyPosition_ && r == bodyRotation_) return;
    Transform& t = GetTransform();
    // Position and rotation are written separately, so a body that only slid keeps its rotation
    // untouched. The body has no z, so the transform's own is kept.
    if (p != bodyPosition_) t.SetPosition({p.x, p.y, t.Position().z});
    if (r != bodyRotation_) t.SetRotation(r);
    bodyPosition_ = p;
    bodyRotation_ = r;
    // Remember the transform as it reads back, so rounding through parents is not taken for a move.
    syncedPosition_ = t.Position().xy();
    syncedRotation_ = t.Rotation();
}

void Rigidbody2D::OnEnabled() {
    if (!EnsureBody()) return;
    PushToWorld();  // the object may have moved while it was inactive
}

// The body itself is kept, so OnEnabled finds it again through EnsureBody and PushFields turns its
// simulation back on.
void Rigidbody2D::OnDisabled() {
    if (body_) PushFields();  // not active: the body leaves the simulation
}

// Order matters: colliders leave while the body still exists, and join again only after it is
// destroyed and body_ is cleared. The loops use a copy, so changes to colliders_ cannot disturb
// them.
void Rigidbody2D::OnDestroyed() {
    if (!body_) return;
    std::vector<Collider*> attached = colliders_;
    for (Collider* c : attached) c->Leave();
    system_->World().DestroyBody(body_);
    system_->Remove(*this);
    body_ = {};
    // Colliders that stay become static colliders of their own (or join a body further up).
    for (Collider* c : attached)
        if (c->IsActiveAndEnabled()) c->Join();
}

// Like the other field setters, stores the value and pushes at once if there is a body; otherwise
// EnsureBody picks it up.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    if (body_) PushFields();
}
void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale = scale;
    if (body_) PushFields();
}
void Rigidbody2D::SetSimulated(bool on) {
    simulated = on;
    if (body_) PushFields();
}
void Rigidbody2D::SetFixedRotation(bool fixed) {
    fixedRotation = fixed;
    if (body_) PushFields();
}
void Rigidbody2D::SetMass(float m) {
    mass = m;
    if (body_) PushFields();
}

Vec2 Rigidbody2D::Velocity() const { return body_ ? system_->World().Velocity(body_) : pendingVelocity_; }
// Before the body exists the velocity waits in pendingVelocity_, which EnsureBody hands to the new
// body.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_) system_->World().SetVelocity(body_, v);
    else pendingVelocity_ = v;
}
float Rigidbody2D::AngularVelocity() const { return body_ ? system_->World().AngularVelocityDegrees(body_) : 0.0f; }
// Unlike the linear velocity, this is dropped when there is no body.
void Rigidbody2D::SetAngularVelocity(float dps) {
    if (body_) system_->World().SetAngularVelocityDegrees(body_, dps);
}
// With a body this is the world's pose, which lacks any transform move not yet pushed.
Vec2 Rigidbody2D::Position() const { return body_ ? system_->World().Position(body_) : GetTransform().Position().xy(); }
float Rigidbody2D::Rotation() const { return body_ ? system_->World().AngleDegrees(body_) : GetTransform().Rotation(); }

// Without a body there is no step to travel through, so the transform jumps there immediately,
// keeping its z.
void Rigidbody2D::MovePosition(Vec2 position) {
    if (body_) {
        PushToWorld();  // a transform move made earlier in the step comes first
        system_->World().MovePosition(body_, position);
    } else {
        Transform& t = GetTransform();
        t.SetPosition({position.x, position.y, t.Position().z});
    }
}

// A force given before the body exists is dropped, not stored for later.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) system_->World().ApplyImpulse(body_, force);
    else system_->World().ApplyForce(body_, force);
}

}  // namespace engine
