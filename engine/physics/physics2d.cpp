#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

Physics2D& Physics2D::Install(Engine& engine) {
    if (Physics2D* existing = Of(engine)) return *existing;
    Physics2D& p = *engine.AddSystem<Physics2D>();
    // Bodies first, so colliders join them rather than making static bodies of their own.
    for (Rigidbody2D* rb : engine.FindComponents<Rigidbody2D>())
        if (rb->IsActiveAndEnabled()) rb->OnEnabled();
    for (Collider* c : engine.FindComponents<Collider>())
        if (c->IsActiveAndEnabled()) c->Join();
    return p;
}

Physics2D* Physics2D::Of(Engine& engine) { return engine.GetSystem<Physics2D>(); }

Physics2D* Physics2D::Current() {
    Engine* e = Engine::Current();
    return e ? Of(*e) : nullptr;
}

void Physics2D::Add(Collider& c) { colliders_.push_back(&c); }
void Physics2D::Remove(Collider& c) { std::erase(colliders_, &c); }
void Physics2D::Add(Rigidbody2D& b) { bodies_.push_back(&b); }
void Physics2D::RemoveLookout(Collider& c) { std::erase(lookouts_, &c); }
void Physics2D::Remove(Rigidbody2D& b) { std::erase(bodies_, &b); }

Collider* Physics2D::ColliderOf(ColliderId id) const { return static_cast<Collider*>(world_.UserData(id)); }

void Physics2D::OnPhysicsStep(Engine&, double dt) {
    UpdateNearRegion();
    SyncTransforms();
    world_.Step(static_cast<float>(dt));
    WriteBackBodies();
    DeliverContacts();
}

void Physics2D::UpdateNearRegion() {
    // Ten units beyond what is seen and what moves is far more than anything travels in a step, so
    // a far collider comes near long before it can touch or be seen.
    nearStretches_.clear();
    Camera::AllCameras(cameras_);
    for (const Camera* c : cameras_) {
        const Rect v = c->VisibleWorldRect();
        nearStretches_.push_back({v.x - kNearMargin, v.x + v.w + kNearMargin});
    }
    if (nearStretches_.empty()) {
        world_.ClearNearRegion();
        return;
    }
    for (const Rigidbody2D* b : bodies_) {
        if (!b->Id() || world_.GetBodyType(b->Id()) == BodyType::Static) continue;
        // Where the transform says (it may have been moved since the last step) and where Box2D has it.
        const float x = b->GetTransform().Position().x;
        nearStretches_.push_back({x - kNearMargin, x + kNearMargin});
        for (const Collider* c : b->colliders_)
            if (const Rect r = world_.Bounds(c->Id()); r.w > 0)
                nearStretches_.push_back({r.x - kNearMargin, r.x + r.w + kNearMargin});
    }
    for (const Collider* c : lookouts_) {
        // Where Box2D has it and where its transform now says, as wide as it is.
        const Rect r = world_.Bounds(c->Id());
        const float x = c->GetTransform().Position().x;
        nearStretches_.push_back({std::min(r.x, x - r.w) - kNearMargin, std::max(r.x + r.w, x + r.w) + kNearMargin});
    }
    // On a coarse grid, so that a camera's shake or the heroine's steps do not make a new region
    // (and a look over every far body) each step.
    constexpr float kGrid = 8;
    for (PhysicsWorld::Stretch& s : nearStretches_) {
        s.lo = std::floor(s.lo / kGrid) * kGrid;
        s.hi = std::ceil(s.hi / kGrid) * kGrid;
    }
    world_.SetNearRegion(nearStretches_);
}

void Physics2D::SyncTransforms() {
    const unsigned long long stamp = Transform::LatestStamp(), layers = SceneObject::LayerChanges();
    for (Rigidbody2D* b : bodies_) b->PushToWorld();
    for (Collider* c : colliders_) c->PushToWorld();
    syncedStamp_ = stamp;
    syncedLayers_ = layers;
}

void Physics2D::SyncMoved() {
    if (SceneObject::LayerChanges() != syncedLayers_) return SyncTransforms();  // a layer counts at once
    const unsigned long long stamp = Transform::LatestStamp();
    for (Rigidbody2D* b : bodies_) b->PushToWorld();
    // A ground test and a line cast in the same step ask again with nothing moved in between.
    if (stamp == syncedStamp_) return;
    for (Collider* c : colliders_) c->PushIfMoved();
    syncedStamp_ = stamp;
}

void Physics2D::WriteBackBodies() {
    for (Rigidbody2D* b : bodies_) b->ReadFromWorld();
}

void Physics2D::DeliverContacts() {
    // Exits caused by what the callbacks do (deactivating, disabling) wait for the next step's
    // delivery, so every batch is what one step saw.
    for (const ContactEvent& e : world_.TakeEvents()) {
        Collider* a = ColliderOf(e.a);
        Collider* b = ColliderOf(e.b);
        if (!a || !b) continue;  // one side is gone: no one to name as the other
        Ref<Collider> ra(a), rb(b);
        Deliver(*a, *b, e);
        if (ra && rb) Deliver(*b, *a, e);
    }
}

namespace {

std::uint8_t CallbackOf(const ContactEvent& e) {
    static constexpr std::uint8_t kTrigger[] = {kTriggerEnter, kTriggerStay, kTriggerExit};
    static constexpr std::uint8_t kCollision[] = {kCollisionEnter, kCollisionStay, kCollisionExit};
    const int phase = static_cast<int>(e.phase);
    return e.kind == ContactKind::Trigger ? kTrigger[phase] : kCollision[phase];
}

}  // namespace

void Physics2D::Deliver(Collider& self, Collider& other, const ContactEvent& e) {
    const std::uint8_t callback = CallbackOf(e);
    SceneObject* targets[2] = {&self.Object(), nullptr};
    // The body's object hears of its colliders' contacts too, as a character with child colliders
    // expects.
    if (Rigidbody2D* rb = self.AttachedRigidbody(); rb && &rb->Object() != &self.Object()) targets[1] = &rb->Object();
    // One list serves every delivery; a delivery started from inside a callback gets its own.
    std::vector<Ref<Component>> nested;
    std::vector<Ref<Component>>& receivers = delivering_ ? nested : receivers_;
    const bool outermost = !delivering_;
    delivering_ = true;
    Ref<Collider> selfRef(&self), otherRef(&other);
    for (SceneObject* target : targets) {
        // An object destroyed earlier in this frame still exists until the frame ends, and hears
        // the rest of this step's contacts like everything else.
        if (!target || !target->ActiveInHierarchy() || !(target->ContactCallbacks() & callback)) continue;
        // Callbacks may add or destroy components; go over a snapshot of the listeners and skip
        // the ones gone.
        receivers.clear();
        for (const auto& c : target->Components())
            if (c->ContactCallbacks() & callback) receivers.emplace_back(c.get());
        for (Ref<Component>& r : receivers) {
            if (!selfRef || !otherRef) break;
            Component* c = r.Get();
            if (!c || !target->ActiveInHierarchy()) continue;
            Collider& o = *otherRef;
            switch (callback) {
                case kTriggerEnter: c->OnTriggerEnter(o); break;
                case kTriggerStay: c->OnTriggerStay(o); break;
                case kTriggerExit: c->OnTriggerExit(o); break;
                case kCollisionEnter: c->OnCollisionEnter(o); break;
                case kCollisionStay: c->OnCollisionStay(o); break;
                case kCollisionExit: c->OnCollisionExit(o); break;
            }
        }
        if (!selfRef || !otherRef) break;
    }
    receivers.clear();
    if (outermost) delivering_ = false;
}

// --- queries -------------------------------------------------------------------------------------

namespace {

// Queries see transforms moved since the last step: the game moves colliders and asks about them
// within the same physics-step callback.
Physics2D* Synced() {
    Physics2D* p = Physics2D::Current();
    if (p) p->SyncMoved();
    return p;
}

}  // namespace

Collider* Physics2D::OverlapCircle(Vec2 point, float radius, LayerMask mask) {
    Physics2D* p = Synced();
    return p ? p->ColliderOf(p->world_.OverlapCircle(point, radius, mask, queriesHitTriggers)) : nullptr;
}

std::vector<Collider*> Physics2D::OverlapCircleAll(Vec2 point, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    OverlapCircleAll(point, radius, mask, out);
    return out;
}

void Physics2D::OverlapCircleAll(Vec2 point, float radius, LayerMask mask, std::vector<Collider*>& found) {
    found.clear();
    Physics2D* p = Synced();
    if (!p) return;
    p->world_.OverlapCircleAll(point, radius, mask, queriesHitTriggers, p->foundIds_);
    for (ColliderId id : p->foundIds_)
        if (Collider* c = p->ColliderOf(id)) found.push_back(c);
}

Collider* Physics2D::OverlapBox(Vec2 center, Vec2 size, LayerMask mask) {
    Physics2D* p = Synced();
    return p ? p->ColliderOf(p->world_.OverlapBox(center, size, mask, queriesHitTriggers)) : nullptr;
}

Collider* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
    Physics2D* p = Synced();
    return p ? p->ColliderOf(p->world_.OverlapPoint(point, mask, queriesHitTriggers)) : nullptr;
}

RaycastHit2D Physics2D::ToHit(const RaycastHit& hit) const {
    RaycastHit2D out;
    out.collider = ColliderOf(hit.collider);
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.fraction = hit.fraction;
    return out;
}

RaycastHit2D Physics2D::Linecast(Vec2 from, Vec2 to, LayerMask mask) {
    Physics2D* p = Synced();
    RaycastHit hit;
    if (!p || !p->world_.Linecast(from, to, mask, hit, queriesHitTriggers)) return {};
    return p->ToHit(hit);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    Physics2D* p = Synced();
    RaycastHit hit;
    if (!p || !p->world_.Raycast(origin, direction, distance, mask, hit, queriesHitTriggers)) return {};
    return p->ToHit(hit);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (Physics2D* p = Current()) p->world_.SetLayersCollide(a, b, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    Physics2D* p = Current();
    return p && !p->world_.LayersCollide(a, b);
}

void Physics2D::SetGravity(Vec2 gravity) {
    if (Physics2D* p = Current()) p->world_.SetGravity(gravity);
}

Vec2 Physics2D::Gravity() {
    Physics2D* p = Current();
    return p ? p->world_.Gravity() : Vec2{0, -9.81f};
}

}  // namespace engine
