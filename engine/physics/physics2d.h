#pragma once
// The engine's 2D physics: the system the frame loop drives each physics step, and the queries the
// game calls. Install it once per engine (Physics2D::Install); colliders and bodies enabled before
// that join when it is installed.
//
// Each physics step, after the components' step callbacks (EngineSystem::OnPhysicsStep):
//   SyncTransforms()   moved transforms and changed fields go to Box2D
//   World().Step(dt)   the simulation and the trigger pass
//   WriteBackBodies()  dynamic and kinematic bodies' poses go to their transforms
//   DeliverContacts()  OnTrigger*/OnCollision* on the components of both objects
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Camera;
class Collider;
class Component;
class Rigidbody2D;

struct RaycastHit2D {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D : public EngineSystem {
public:
    // Adds the system to the engine unless it has one, and takes in live colliders and bodies.
    static Physics2D& Install(Engine& engine);
    static Physics2D* Of(Engine& engine);
    // Of the running engine; null without one.
    static Physics2D* Current();

    PhysicsWorld& World() { return world_; }

    void OnPhysicsStep(Engine& engine, double dt) override;
    // The world's near region: every camera's view and every moving body, widened by kNearMargin.
    // Without a camera nothing is far.
    void UpdateNearRegion();
    static constexpr float kNearMargin = 10;
    void SyncTransforms();
    // Before a query: what moved since the last sync goes to Box2D, everything after a layer
    // change (a collider field written straight, without its setter, waits for the step).
    void SyncMoved();
    void WriteBackBodies();
    void DeliverContacts();

    // --- queries on the running engine's world (null / empty / no hit without one) ------------
    // Triggers count unless queriesHitTriggers is off, as the ground test expects of the game's
    // designer data.
    static inline bool queriesHitTriggers = true;
    static Collider* OverlapCircle(Vec2 point, float radius, LayerMask mask = kAllLayers);
    static std::vector<Collider*> OverlapCircleAll(Vec2 point, float radius, LayerMask mask = kAllLayers);
    // The same into `found` (emptied first): a ground test every step allocates nothing once warm.
    static void OverlapCircleAll(Vec2 point, float radius, LayerMask mask, std::vector<Collider*>& found);
    static Collider* OverlapBox(Vec2 center, Vec2 size, LayerMask mask = kAllLayers);
    static Collider* OverlapPoint(Vec2 point, LayerMask mask = kAllLayers);
    static RaycastHit2D Linecast(Vec2 from, Vec2 to, LayerMask mask = kAllLayers);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = kAllLayers);

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static void SetGravity(Vec2 gravity);
    static Vec2 Gravity();

    // --- membership, for the components --------------------------------------------------------
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody2D& b);
    void Remove(Rigidbody2D& b);
    Collider* ColliderOf(ColliderId id) const;
    // Colliders on bodies of their own that the game moves, not with the world: the near region
    // reaches around them.
    void AddLookout(Collider& c) { lookouts_.push_back(&c); }
    void RemoveLookout(Collider& c);

private:
    RaycastHit2D ToHit(const RaycastHit& hit) const;
    void Deliver(Collider& self, Collider& other, const ContactEvent& e);

    PhysicsWorld world_;
    std::vector<Ref<Component>> receivers_;  // Deliver's snapshot of listeners, kept for its storage
    std::vector<ColliderId> foundIds_;        // a query's answer, kept for its storage
    std::vector<Camera*> cameras_;            // UpdateNearRegion's, kept for their storage
    std::vector<PhysicsWorld::Stretch> nearStretches_;
    bool delivering_ = false;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider*> lookouts_;
    unsigned long long syncedStamp_ = 0;  // Transform::LatestStamp() at the last sync
    unsigned long long syncedLayers_ = 0;  // SceneObject::LayerChanges() then
};

}  // namespace engine
