#pragma once
// Inside of PhysicsWorld, shared by its .cpp files only. The one place outside the .cpp files
// that sees Box2D.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// Box2D only records what happened; the world turns it into notifications afterwards.
class ContactRecorder final : public b2ContactListener {
public:
    explicit ContactRecorder(PhysicsWorld::Impl& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    PhysicsWorld::Impl& world_;
};

// Box2D 2.4's own filter has 16 category bits; our 32 layers are asked here instead. Triggers
// never make a Box2D contact: the trigger pass finds their overlaps, whatever the body types.
class LayerContactFilter final : public b2ContactFilter {
public:
    explicit LayerContactFilter(PhysicsWorld::Impl& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    PhysicsWorld::Impl& world_;
};

struct PhysicsWorld::Impl {
    struct BodySlot {
        b2Body* body = nullptr;
        std::uint32_t generation = 1;
        std::vector<std::uint32_t> colliders;
        bool simulated = true;
        float fixedMass = 0;  // > 0: the mass the body keeps whatever its colliders' areas
        bool hasPendingMove = false;
        bool placement = false;
        Vec2 pendingMove;
        b2Vec2 velocityBeforeMove{0, 0};
        // The broadphase box Box2D's tree holds for the body's one collider, followed move by move
        // as the tree follows a proxy moved by SetTransform (valid while `treeFollowed`): a far body
        // rejoins Box2D with the very box it would have had.
        bool treeFollowed = false;
        bool mayBeFar = false;  // see PhysicsWorld::SetMayBeFar
        b2AABB treeBox;
        b2AABB treeShapeBox;       // the collider's own box at the pose the tree box was made at
        b2Transform treeBoxPose;
        float treeBoxAngle = 0;
        // Far (see PhysicsWorld::SetNearRegion): Box2D's body is left where it was; these hold where
        // it is, as SetTransform would have placed it.
        bool far = false;
        std::uint32_t farSlot = 0;  // its place in `farBodies`
        b2Transform pose;
        float poseAngle = 0;  // radians, as b2Body::GetAngle would read it
        b2AABB box;           // its collider's box at `pose` (the point itself without a collider)
        b2AABB staleTreeBox;  // the tree box Box2D holds while the body is far
    };
    struct ColliderSlot {
        b2Fixture* fixture = nullptr;  // null while disabled
        std::uint32_t generation = 1;
        std::uint32_t body = 0;
        bool alive = false;
        ColliderDef def;
        std::vector<std::uint32_t> overlaps;  // triggers only: what the last pass found, sorted
        bool axisBox = false;  // a box not turned on its body: the trigger pass tests it directly
        // Whether anyone on this collider's side hears its stays; a pair nobody hears builds none.
        bool hearsTriggerStays = true;
        bool hearsCollisionStays = true;
    };
    // A collider the trigger pass may find: its box as Box2D last placed it (it holds the shape
    // where it stands now), a little widened, so that nothing Box2D counts as touching is missed.
    struct SweepEntry {
        float loX, loY, hiX, hiY;
        std::uint32_t collider;
        b2Fixture* fixture;
    };
    struct TouchingPair {
        ColliderId a, b;
        std::uint64_t sinceStep = 0;
    };

    Impl();

    b2World world{b2Vec2(0.0f, -9.81f)};
    ContactRecorder recorder{*this};
    LayerContactFilter filter{*this};
    PhysicsLayers layers;
    std::vector<BodySlot> bodies;
    std::vector<ColliderSlot> colliders;
    std::vector<std::uint32_t> freeBodies, freeColliders;
    std::vector<std::uint32_t> triggers;       // sorted indices of live trigger colliders
    std::vector<std::uint32_t> pendingMoves;   // bodies with a MovePosition waiting for the step
    std::map<std::uint64_t, TouchingPair> touching;  // solid pairs Box2D reports as touching
    std::vector<ContactEvent> events;
    std::vector<std::uint32_t> scratch;
    // The trigger pass's candidates: the narrow ones in order of their left edges, the wide apart.
    std::vector<SweepEntry> sweep, wide;
    float widestNarrow = 0;
    std::vector<ContactEvent> drained;  // the last drain's events, kept for their storage
    std::uint64_t stepCount = 0;
    float lastStep = 0.02f;
    // Stretches of x where nothing is far, sorted and apart; empty: no region set, nothing is far.
    using Stretch = PhysicsWorld::Stretch;
    std::vector<Stretch> near, sortedStretches, merged;
    bool nearRegionSet = false;
    std::vector<std::uint32_t> farBodies;

    BodySlot* Body(BodyId id);
    const BodySlot* Body(BodyId id) const;
    ColliderSlot* Collider(ColliderId id);
    const ColliderSlot* Collider(ColliderId id) const;
    ColliderId IdOf(std::uint32_t colliderIndex) const { return {colliderIndex, colliders[colliderIndex].generation}; }
    static std::uint32_t IndexOf(const b2Fixture* f) { return static_cast<std::uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer); }

    void CreateFixture(std::uint32_t colliderIndex);
    void DestroyFixture(std::uint32_t colliderIndex);
    void RebuildFixture(std::uint32_t colliderIndex);
    // Ends every trigger overlap the collider takes part in, with an exit for each.
    void ForgetOverlaps(std::uint32_t colliderIndex);
    // Box2D recomputes the mass from the shapes whenever a fixture comes or goes.
    void ApplyFixedMass(BodySlot& body);
    void RunTriggerPass();
    void BuildSweep();
    void EmitStays();
    void ApplyPendingMoves(float seconds);
    void FinishPendingMoves();
    static bool IsPlacement(const BodySlot& s);

    // --- far bodies (far_bodies.cpp) ---
    // The one fixture of a static body whose tree box is followed, or null (not static, none, or several).
    static b2Fixture* TreeFixture(const BodySlot& s);
    bool OutsideNear(const b2AABB& box) const;
    // Box2D's tree box started for a fixture just made / followed after Box2D moved the body.
    void StartFollowingTree(BodySlot& s);
    void FollowTree(BodySlot& s, const b2AABB& shapeBox, const b2Transform& xf, float angle);
    // SetTransform's work: true when the move was kept here because the body is (or goes) far.
    bool MoveFar(BodySlot& s, b2Vec2 position, float angle);
    // Places a far body in Box2D where it is, with the tree box it would have had.
    void BringNear(BodySlot& s);
    void BringNear(std::uint32_t bodyIndex) { if (bodies[bodyIndex].far) BringNear(bodies[bodyIndex]); }
    // Before a query over [lo, hi] in x: whatever may answer is placed.
    void NearFor(float lo, float hi);
    void SetNearRegion(const std::vector<Stretch>& stretches);
    const b2Transform& PoseOf(const BodySlot& s) const { return s.far ? s.pose : s.body->GetTransform(); }
    bool Accepts(const b2Fixture* f, LayerMask mask, bool includeTriggers) const;
};

// The shape a collider definition describes, placed in its body's frame.
struct ShapeStorage {
    b2PolygonShape box;
    b2CircleShape circle;
    const b2Shape* Build(const ColliderDef& def);
};

}  // namespace engine
