/*
 * Keeps a collider component and its counterpart in the physics world in step. Join puts the
 * collider on the nearest Rigidbody2D's body, or on a static body of its own, and Leave undoes
 * that; a set id_ means it is in the world. In between, PushToWorld carries over changes of
 * transform, fields and layer, with cached values telling it what can be skipped. Disabling only
 * switches the world's collider off, so OnEnabled can usually switch it back on without joining
 * again.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

NILO_COMPONENT(Collider) {
    type.Field("isTrigger", &Collider::isTrigger)
        .Field("offset", &Collider::offset)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
}
NILO_COMPONENT(BoxCollider2D) { type.Base("Collider").Field("size", &BoxCollider2D::size); }
NILO_COMPONENT(CircleCollider2D) { type.Base("Collider").Field("radius", &CircleCollider2D::radius); }

void BoxCollider2D::SetSize(Vec2 s) {
    size = s;
    ShapeChanged();
}

void CircleCollider2D::SetRadius(float r) {
    radius = r;
    ShapeChanged();
}

// Climbs from this object to the root and takes the first body found. One that is pending
// destruction is passed over, so a collider rejoining meanwhile does not attach to it again.
Rigidbody2D* Collider::FindRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Rigidbody2D* rb = t->Object().GetComponent<Rigidbody2D>(); rb && !rb->IsDestroyPending()) return rb;
    return nullptr;
}

ColliderDef Collider::BuildDef() const {
    const Shape shape = LocalShape();
    const Transform& t = GetTransform();
    const Vec3 scale = t.LossyScale();
    // Sizes take the scale without its sign, offsets keep it: with scale (-3, 2), size (2, 1)
    // becomes 6 by 2, radius 0.5 becomes 1.5, and offset (0.5, 0) becomes (-1.5, 0).
    const Vec2 absScale{std::fabs(scale.x), std::fabs(scale.y)};
    ColliderDef d;
    d.shape = shape.kind;
    d.size = {shape.size.x * absScale.x, shape.size.y * absScale.y};
    d.radius = shape.radius * std::max(absScale.x, absScale.y);
    d.isTrigger = isTrigger;
    d.layer = PhysicsLayers::IsValid(Object().Layer()) ? Object().Layer() : 0;
    d.friction = friction;
    d.bounciness = bounciness;
    d.enabled = IsActiveAndEnabled();
    // Physics2D::ColliderOf reads this pointer back to turn a world id into a component.
    d.userData = const_cast<Collider*>(this);
    const Rigidbody2D* rb = rigidbody_.Get();
    if (!rb || &rb->Object() == &Object()) {
        // The body stands at this object's pose; a mirrored object mirrors the offset too.
        d.offset = {offset.x * scale.x, offset.y * scale.y};
    } else {
        // On a parent's body: where this collider sits in that body's frame.
        const Transform& bt = rb->GetTransform();
        const Vec2 rel = t.TransformPoint(offset) - bt.Position().xy();
        // Turning by minus the body's angle undoes its rotation. For a body at (10, 0) turned 90
        // degrees and a collider point at (10, 2), rel is (0, 2) and the offset comes out as (2,
        // 0).
        const float a = -bt.Rotation() * 0.017453292519943295f;
        d.offset = {rel.x * std::cos(a) - rel.y * std::sin(a), rel.x * std::sin(a) + rel.y * std::cos(a)};
        d.angleDegrees = t.Rotation() - bt.Rotation();
    }
    return d;
}

void Collider::Join() {
    if (id_) return;
    system_ = Physics2D::Of(GetEngine());
    if (!system_) return;
    PhysicsWorld& w = system_->World();
    BodyId body;
    if (Rigidbody2D* rb = FindRigidbody()) {
        body = rb->EnsureBody();
        if (body) {
            rigidbody_ = rb;
            rb->colliders_.push_back(this);
        }
    }
    // Reached without a Rigidbody2D, or when EnsureBody gave no body; rigidbody_ is then empty and
    // BuildDef measures from this object.
    if (!body) {
        const Transform& t = GetTransform();
        BodyDef bd;
        bd.type = BodyType::Static;
        bd.position = syncedPosition_ = t.Position().xy();
        bd.angleDegrees = syncedRotation_ = t.Rotation();
        body = ownBody_ = w.CreateBody(bd);
    }
    // The body must be settled first, because BuildDef chooses its frame of reference by
    // rigidbody_.
    id_ = w.CreateCollider(body, BuildDef());
    synced_ = false;
    defPushed_ = false;
    UpdateFarRules();
    // No masked set of stay flags equals this value, so PushListeners is sure to tell the new
    // collider's listeners to the world.
    heardStays_ = kUnknownStays;
    PushListeners();
    system_->Add(*this);
}

void Collider::Leave() {
    if (!id_) return;
    PhysicsWorld& w = system_->World();
    w.DestroyCollider(id_);
    id_ = {};
    if (ownBody_) w.DestroyBody(ownBody_);
    ownBody_ = {};
    if (lookout_) system_->RemoveLookout(*this);
    lookout_ = false;
    if (Rigidbody2D* rb = rigidbody_.Get()) std::erase(rb->colliders_, this);
    rigidbody_.Reset();
    system_->Remove(*this);
}

// A collider that is not active stays out of the world afterwards; OnEnabled joins it later.
void Collider::Reattach() {
    Leave();
    if (IsActiveAndEnabled()) Join();
}

Collider::Fields Collider::CurrentFields() const {
    return {isTrigger, offset, friction, bounciness, Object().Layer(), LocalShape()};
}

// Comparing the fields as well as the transform version catches public fields written directly,
// without a setter.
bool Collider::UpToDate() const {
    return synced_ && GetTransform().WorldVersion() <= syncedVersion_ && CurrentFields() == syncedFields_;
}

void Collider::NoteSynced() {
    synced_ = true;
    syncedVersion_ = GetTransform().WorldVersion();
    syncedFields_ = CurrentFields();
}

void Collider::PushToWorld() {
    if (!id_) return;
    PhysicsWorld& w = system_->World();
    // Listeners come and go without touching the transform.
    PushListeners();
    // Hundreds of colliders are asked every step and before every query; most have not moved.
    if (UpToDate()) return;
    if (ownBody_) {
        const Transform& t = GetTransform();
        const Vec2 p = t.Position().xy();
        const float r = t.Rotation();
        if (p != syncedPosition_ || r != syncedRotation_) {
            // The first move seen puts the collider on the lookout list, unless it scrolls with
            // the world. It stays there until it leaves the world or UpdateFarRules takes it off.
            if (!movesWithWorld_ && !lookout_) {
                lookout_ = true;
                system_->AddLookout(*this);
            }
            w.SetTransform(ownBody_, p, r);
            syncedPosition_ = p;
            syncedRotation_ = r;
        }
    }
    if (!w.ColliderEnabled(id_)) {
        // The pose above was still pushed, but shape and fields were not. Clearing this keeps the
        // shortcut below from taking the old definition for current.
        defPushed_ = false;
        NoteSynced();  // the rest is brought up to date when it comes back (OnEnabled)
        return;
    }
    // On its own body the shape follows only the fields and the scale: a scrolled collider whose
    // fields stayed put has nothing more to tell.
    const Vec3 scale = ownBody_ ? GetTransform().LossyScale() : Vec3{};
    if (ownBody_ && defPushed_ && scale == pushedScale_ && CurrentFields() == syncedFields_) {
        NoteSynced();
        return;
    }
    // A collider on a Rigidbody2D gets here after any change of its transform, since its offset
    // and angle are relative to the body and must be worked out anew.
    const ColliderDef d = BuildDef();
    const ColliderDef& now = w.Definition(id_);
    if (d.isTrigger != now.isTrigger) w.SetTrigger(id_, d.isTrigger);
    if (d.layer != now.layer) w.SetLayer(id_, d.layer);
    if (d.friction != now.friction || d.bounciness != now.bounciness) w.SetMaterial(id_, d.friction, d.bounciness);
    PushShape(d);
    NoteSynced();
    defPushed_ = true;
    pushedScale_ = scale;
}

void Collider::PushListeners() {
    // Whoever Deliver tells: this object, and the body's object when the body sits on another.
    std::uint8_t heard = Object().ContactCallbacks();
    if (const Rigidbody2D* rb = rigidbody_.Get(); rb && &rb->Object() != &Object()) heard |= rb->Object().ContactCallbacks();
    heard &= kTriggerStay | kCollisionStay;
    if (heard == heardStays_) return;
    heardStays_ = heard;
    system_->World().SetHearsStays(id_, heard & kTriggerStay, heard & kCollisionStay);
}

void Collider::PushShape(const ColliderDef& d) {
    PhysicsWorld& w = system_->World();
    if (d.shape == ColliderShape::Circle) w.SetCircle(id_, d.radius, d.offset);
    else w.SetBox(id_, d.size, d.offset, d.angleDegrees);
}

// Clears both flags so that neither early return in PushToWorld can skip the new shape. Outside
// the world nothing is pushed, as Join builds from the current fields.
void Collider::ShapeChanged() {
    synced_ = false;
    defPushed_ = false;
    if (id_) PushToWorld();
}

void Collider::SetMovesWithWorld(bool moves) {
    if (movesWithWorld_ == moves) return;
    movesWithWorld_ = moves;
    UpdateFarRules();
}

void Collider::SetLooksAround(bool looks) {
    if (looksAround_ == looks) return;
    looksAround_ = looks;
    UpdateFarRules();
}

// Applies only to a collider with its own body, so Join calls it again for flags set earlier.
// Looking around wins over moving with the world: with both set, the body may not be far and the
// collider is a lookout. A place on the list earned just by moving is lost once the collider moves
// with the world.
void Collider::UpdateFarRules() {
    if (!id_ || !ownBody_) return;
    system_->World().SetMayBeFar(ownBody_, movesWithWorld_ && !looksAround_);
    const bool lookout = looksAround_ || (lookout_ && !movesWithWorld_);
    if (lookout == lookout_) return;
    lookout_ = lookout;
    if (lookout) system_->AddLookout(*this);
    else system_->RemoveLookout(*this);
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetOffset(Vec2 o) {
    offset = o;
    ShapeChanged();
}

Rect Collider::Bounds() const {
    if (!id_) return {};
    const_cast<Collider*>(this)->PushToWorld();  // a transform moved since the last step counts
    return system_->World().ColliderEnabled(id_) ? system_->World().Bounds(id_) : Rect{};
}

bool Collider::OverlapPoint(Vec2 point) const {
    if (!id_) return false;
    const_cast<Collider*>(this)->PushToWorld();
    return system_->World().ContainsPoint(id_, point);
}

void Collider::OnEnabled() {
    if (id_ && FindRigidbody() != rigidbody_.Get()) Leave();  // a body came or went meanwhile
    if (!id_) {
        Join();
        return;
    }
    // Must precede PushToWorld, which returns before the shape and fields while the world's
    // collider is disabled.
    system_->World().SetColliderEnabled(id_, true);
    synced_ = false;
    defPushed_ = false;
    PushToWorld();
}

void Collider::OnDisabled() {
    // The collider stays known to the world while disabled, so the exits it causes still name it.
    if (id_) system_->World().SetColliderEnabled(id_, false);
}

void Collider::OnDestroyed() { Leave(); }

}  // namespace engine
