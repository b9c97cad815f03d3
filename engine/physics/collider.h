#pragma once
// Base of the 2D colliders: what trigger and collision callbacks receive, so the game can read
// Object(), its tag and name from it. A collider belongs to the Rigidbody2D on its object or on
// the nearest parent; without one it is a static collider that follows its transform, which is
// how the scrolling world moves hundreds of them.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Rigidbody2D;
class Physics2D;

class Collider : public Component {
public:
    // Designer-set.
    bool isTrigger = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0;

    // Set by what scrolls the world for the colliders it moves: one of these lying far from the
    // cameras and from whatever moves on its own is left out of Box2D until it comes near (see
    // PhysicsWorld::SetNearRegion). Any other collider the game moves is looked around: what lies
    // near it comes near.
    bool MovesWithWorld() const { return movesWithWorld_; }
    void SetMovesWithWorld(bool moves);
    // A probe the game moves to see what lies wherever it stands, the world's or not: never far,
    // and what lies near it comes near.
    bool LooksAround() const { return looksAround_; }
    void SetLooksAround(bool looks);

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 o);
    // World-space bounding box; empty while the collider is not in the world.
    Rect Bounds() const;
    Rigidbody2D* AttachedRigidbody() const { return rigidbody_.Get(); }
    // True when the point lies inside this collider (and it is in the world).
    bool OverlapPoint(Vec2 point) const;

    // --- used by the physics system ------------------------------------------------------------
    ColliderId Id() const { return id_; }
    // Before a step or a query: own body follows the transform; shape, layer, flags follow fields.
    void PushToWorld();
    // The same, for a collider whose transform changed since; before a query between steps.
    void PushIfMoved() {
        if (id_ && (!synced_ || GetTransform().WorldVersion() > syncedVersion_)) PushToWorld();
    }
    // Leaves the body it is on and joins whichever body now owns it.
    void Reattach();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

protected:
    // The shape in its object's own units; the collider scales and places it.
    struct Shape {
        ColliderShape kind = ColliderShape::Box;
        Vec2 size{1, 1};
        float radius = 0.5f;
        bool operator==(const Shape&) const = default;
    };
    virtual Shape LocalShape() const = 0;
    // Derived setters call this so the world sees the change at once.
    void ShapeChanged();

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    void Join();
    void Leave();
    // The Rigidbody2D on this object or the nearest parent that owns this collider.
    Rigidbody2D* FindRigidbody() const;
    ColliderDef BuildDef() const;
    void PushShape(const ColliderDef& def);
    // Tells the world whether anyone hears this collider's stays.
    void PushListeners();

    Physics2D* system_ = nullptr;
    ColliderId id_;
    BodyId ownBody_;  // set when no Rigidbody2D owns the collider
    Ref<Rigidbody2D> rigidbody_;
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
    // What the world was last given, so a collider whose transform and fields stayed put costs
    // one comparison per step.
    bool UpToDate() const;
    void NoteSynced();
    bool synced_ = false;
    unsigned long long syncedVersion_ = 0;  // WorldVersion() of the transform when last pushed
    struct Fields {
        bool isTrigger = false;
        Vec2 offset;
        float friction = 0, bounciness = 0;
        int layer = 0;
        Shape shape;
        bool operator==(const Fields&) const = default;
    };
    Fields syncedFields_;
    Fields CurrentFields() const;
    // Whether the world holds BuildDef() as of syncedFields_ and this scale (own body only).
    bool defPushed_ = false;
    Vec3 pushedScale_;
    static constexpr std::uint8_t kUnknownStays = 0xff;
    std::uint8_t heardStays_ = kUnknownStays;  // the stay listeners last told to the world
    bool movesWithWorld_ = false;
    bool looksAround_ = false;
    bool lookout_ = false;  // on the system's list of colliders the region reaches around
    void UpdateFarRules();
};

}  // namespace engine
