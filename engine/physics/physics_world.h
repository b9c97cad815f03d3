#pragma once
// One 2D physics world on Box2D. Bodies and colliders are addressed by handles; each collider
// carries an opaque pointer to its owner. Notifications never leave the world while Box2D runs:
// they are queued during and after `Step` and the frame loop drains them.
#include <memory>
#include <vector>

#include "engine/core/vec.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_types.h"

class b2World;

namespace engine {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- world -------------------------------------------------------------------------------
    void SetGravity(Vec2 gravity);
    Vec2 Gravity() const;
    // One simulation step of `seconds`, then the solid-contact and trigger notifications.
    void Step(float seconds);
    // The step length of the last `Step`, used by `MovePosition` before the first one.
    float LastStepLength() const;

    // The Box2D world underneath, read-only, for benchmarks that set the same bodies on a bare one.
    const b2World& Box2DWorld() const;

    const PhysicsLayers& Layers() const;
    void SetLayerName(int layer, std::string name);
    int LayerFromName(std::string_view name) const;
    LayerMask MaskFromNames(std::initializer_list<std::string_view> names) const;
    // Refilters every collider at once; pairs that may no longer touch end at the next step.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Everything queued since the last drain, oldest first; the queue is left empty.
    std::vector<ContactEvent> DrainEvents();
    // The same without a fresh vector each step: valid until the next TakeEvents or DrainEvents.
    const std::vector<ContactEvent>& TakeEvents();
    bool HasEvents() const;

    // --- far bodies --------------------------------------------------------------------------
    // Stretches of x around what can touch anything (the cameras' views, the moving bodies, what
    // the game moves to look around), with room to spare. A static body that may be far (the
    // scrolling world's), with one collider that lies wholly outside them, is "far": its
    // SetTransform is kept here and Box2D's broadphase is left alone until the body comes inside,
    // is asked about or changed; it is then placed with the broadphase box it would have had, so
    // the simulation goes on as if it had been moved all along. Queries see it where it is. The
    // trigger pass follows a far collider's overlaps where it is (they end when they end), but an
    // overlap that a far collider would begin begins only once it comes near. Without a region
    // (the default) nothing is far.
    struct Stretch {
        float lo, hi;
    };
    void SetNearRegion(const std::vector<Stretch>& stretches);
    void ClearNearRegion();
    void SetMayBeFar(BodyId body, bool may);  // off by default
    std::size_t FarBodyCount() const;
    bool IsFar(BodyId body) const;

    // --- bodies ------------------------------------------------------------------------------
    BodyId CreateBody(const BodyDef& def);
    // Destroys its colliders too; their pairs end with an exit.
    void DestroyBody(BodyId body);
    bool IsAlive(BodyId body) const;

    void SetBodyType(BodyId body, BodyType type);
    BodyType GetBodyType(BodyId body) const;
    // Teleports at once (cheap no-op when nothing changed). For static and kinematic bodies this
    // is how the world moves them; sleeping bodies resting on them are woken.
    void SetTransform(BodyId body, Vec2 position, float angleDegrees);
    Vec2 Position(BodyId body) const;
    float AngleDegrees(BodyId body) const;
    // Arrives at `position` through the next step, colliding on the way (kinematic and dynamic).
    // A static body, or a move longer than Box2D lets a body travel in one step (2 m), is placed
    // there at the end of the step instead.
    void MovePosition(BodyId body, Vec2 position);

    void SetVelocity(BodyId body, Vec2 velocity);
    Vec2 Velocity(BodyId body) const;
    void SetAngularVelocityDegrees(BodyId body, float degreesPerSecond);
    float AngularVelocityDegrees(BodyId body) const;
    void SetGravityScale(BodyId body, float scale);
    float GravityScale(BodyId body) const;
    void SetFixedRotation(BodyId body, bool fixed);
    void SetDamping(BodyId body, float linear, float angular);
    bool FixedRotation(BodyId body) const;
    // "Simulated": off removes the body and its colliders from everything, contacts and triggers
    // end with an exit, queries do not see it. Back on, every overlap is reported afresh.
    void SetSimulated(BodyId body, bool simulated);
    bool Simulated(BodyId body) const;
    // Continuous force for the coming step, at the centre of mass.
    void ApplyForce(BodyId body, Vec2 force);
    void ApplyImpulse(BodyId body, Vec2 impulse);
    // A dynamic body's mass; 0 or less goes back to mass from the colliders' areas (density 1).
    void SetMass(BodyId body, float mass);
    float Mass(BodyId body) const;
    bool IsAwake(BodyId body) const;

    // --- colliders ---------------------------------------------------------------------------
    ColliderId CreateCollider(BodyId body, const ColliderDef& def);
    void DestroyCollider(ColliderId collider);
    bool IsAlive(ColliderId collider) const;

    BodyId BodyOf(ColliderId collider) const;
    void* UserData(ColliderId collider) const;  // nullptr for a stale handle
    void SetUserData(ColliderId collider, void* userData);
    // Off: like "not simulated" for this one collider, with the same fresh start when back on.
    void SetColliderEnabled(ColliderId collider, bool enabled);
    bool ColliderEnabled(ColliderId collider) const;
    void SetTrigger(ColliderId collider, bool isTrigger);
    bool IsTrigger(ColliderId collider) const;
    void SetLayer(ColliderId collider, int layer);
    int Layer(ColliderId collider) const;
    // Sizes below a millimetre are raised to one: Box2D has no mass or normal for empty shapes.
    void SetBox(ColliderId collider, Vec2 size, Vec2 offset, float angleDegrees = 0);
    void SetCircle(ColliderId collider, float radius, Vec2 offset);
    void SetMaterial(ColliderId collider, float friction, float bounciness);
    // Whether the collider's owners listen for trigger and collision stays (both, until told).
    // A stay pair neither side hears is not reported; enters and exits always are.
    void SetHearsStays(ColliderId collider, bool triggerStays, bool collisionStays);
    const ColliderDef& Definition(ColliderId collider) const;
    // False for a disabled collider or one whose body is not simulated.
    bool ContainsPoint(ColliderId collider, Vec2 point) const;
    // World-space bounding box; empty rectangle at the body for a disabled collider.
    Rect Bounds(ColliderId collider) const;

    // --- queries (enabled colliders on `mask` only) ------------------------------------------
    ColliderId OverlapCircle(Vec2 center, float radius, LayerMask mask, bool includeTriggers = true) const;
    std::vector<ColliderId> OverlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                             bool includeTriggers = true) const;
    // The same into `found` (emptied first), for a caller that asks every step and keeps the storage.
    void OverlapCircleAll(Vec2 center, float radius, LayerMask mask, bool includeTriggers,
                          std::vector<ColliderId>& found) const;
    ColliderId OverlapBox(Vec2 center, Vec2 size, LayerMask mask, bool includeTriggers = true) const;
    ColliderId OverlapPoint(Vec2 point, LayerMask mask, bool includeTriggers = true) const;
    // Closest hit from `from` to `to`; false when nothing on the mask lies on the segment.
    bool Linecast(Vec2 from, Vec2 to, LayerMask mask, RaycastHit& hit, bool includeTriggers = true) const;
    bool Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, RaycastHit& hit,
                 bool includeTriggers = true) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
