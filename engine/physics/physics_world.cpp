/*
 * Keeps bodies and colliders in reusable slots on top of a Box2D world and steps that world. A
 * handle is a slot index plus a generation, and calls on a stale one do nothing or return a
 * default. A collider has a fixture only while it is enabled, so changing its shape, trigger flag
 * or enabled state destroys the fixture and builds it again from the stored definition. A far
 * body's pose is held in its slot, so code that needs Box2D's own pose calls BringNear first.
 * Contact events from the step and from edits between steps gather in one queue until the caller
 * takes them.
 */
#include "engine/core/assert.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Smallest full box side or circle radius given to Box2D, in world units.
constexpr float kMinExtent = 0.001f;
// Box2D's recommended solver iterations; enough for stacks of a few boxes.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2BodyType ToB2Type(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        default: return b2_staticBody;
    }
}

BodyType FromB2Type(b2BodyType t) {
    switch (t) {
        case b2_dynamicBody: return BodyType::Dynamic;
        case b2_kinematicBody: return BodyType::Kinematic;
        default: return BodyType::Static;
    }
}

// Makes a size usable as a shape dimension: -2 becomes 2, while 0, NaN and infinity become
// kMinExtent.
float SafeExtent(float v) {
    v = std::fabs(v);
    return std::isfinite(v) ? std::max(v, kMinExtent) : kMinExtent;
}

// Hands out the most recently freed slot, or appends one. A reused slot keeps its old contents,
// including the generation that marks earlier handles as stale, so the caller resets the other
// fields. Appending can move the vector: take references to slots after this call, not before.
template <class Slot>
std::uint32_t TakeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeList) {
    if (!freeList.empty()) {
        std::uint32_t i = freeList.back();
        freeList.pop_back();
        return i;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

}  // namespace

// The returned pointer refers to this storage, so the storage must outlive its use. The next Build
// of the same kind of shape overwrites it.
const b2Shape* ShapeStorage::Build(const ColliderDef& def) {
    if (def.shape == ColliderShape::Circle) {
        circle.m_radius = SafeExtent(def.radius);
        circle.m_p = ToB2(def.offset);
        return &circle;
    }
    // The floor applies to the full side before halving, so a zero side becomes a half extent of
    // 0.0005.
    box.SetAsBox(SafeExtent(def.size.x) * 0.5f, SafeExtent(def.size.y) * 0.5f, ToB2(def.offset),
                 def.angleDegrees * kDegToRad);
    return &box;
}

PhysicsWorld::Impl::Impl() {
    world.SetContactListener(&recorder);
    world.SetContactFilter(&filter);
    // The scrolling world teleports static colliders under resting bodies; a sleeping body would
    // not notice its support leaving, so nothing is allowed to sleep.
    world.SetAllowSleeping(false);
}

PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::Body(BodyId id) {
    // A stale handle is normal and yields null below; an index beyond the slots can only come from
    // elsewhere, hence the assert. The null handle's index is past the end too, so the range check
    // covers it.
    NILO_ASSERT(id.IsNull() || id.index < bodies.size(), "a body handle this world never gave out");
    if (id.index >= bodies.size()) return nullptr;
    BodySlot& s = bodies[id.index];
    // A freed slot has no body, and a reused one has a newer generation. The pointer holds only
    // until the slot vector grows.
    return (s.body && s.generation == id.generation) ? &s : nullptr;
}
const PhysicsWorld::Impl::BodySlot* PhysicsWorld::Impl::Body(BodyId id) const {
    return const_cast<Impl*>(this)->Body(id);
}
PhysicsWorld::Impl::ColliderSlot* PhysicsWorld::Impl::Collider(ColliderId id) {
    NILO_ASSERT(id.IsNull() || id.index < colliders.size(), "a collider handle this world never gave out");
    if (id.index >= colliders.size()) return nullptr;
    ColliderSlot& s = colliders[id.index];
    // `alive` is tested rather than `fixture`, because a disabled collider has no fixture but its
    // handle is still good.
    return (s.alive && s.generation == id.generation) ? &s : nullptr;
}
const PhysicsWorld::Impl::ColliderSlot* PhysicsWorld::Impl::Collider(ColliderId id) const {
    return const_cast<Impl*>(this)->Collider(id);
}

bool LayerContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Sensors get no Box2D contacts at all; RunTriggerPass finds their overlaps. Letting them
    // through would make the recorder report trigger pairs as collisions as well.
    if (a->IsSensor() || b->IsSensor()) return false;
    const auto& ca = world_.colliders[PhysicsWorld::Impl::IndexOf(a)];
    const auto& cb = world_.colliders[PhysicsWorld::Impl::IndexOf(b)];
    return world_.layers.LayersCollide(ca.def.layer, cb.def.layer);
}

void PhysicsWorld::Impl::CreateFixture(std::uint32_t ci) {
    ColliderSlot& c = colliders[ci];
    // The slot is looked up by index throughout, and `c.body` is already set by CreateCollider
    // when this runs.
    BringNear(c.body);  // the fixture is made where the body is
    // A local is enough, since Box2D clones the shape into the fixture.
    ShapeStorage storage;
    b2FixtureDef fd;
    fd.shape = storage.Build(c.def);
    fd.density = std::max(c.def.density, 0.0f);
    fd.friction = std::max(c.def.friction, 0.0f);
    fd.restitution = std::max(c.def.bounciness, 0.0f);
    fd.isSensor = c.def.isTrigger;
    // The slot index goes in, not a pointer to the slot, because the slots move when their vector
    // grows.
    fd.userData.pointer = ci;
    c.fixture = bodies[c.body].body->CreateFixture(&fd);
    // Lets the trigger pass compare plain rectangles. It speaks for the shape alone; the pass also
    // checks that the body is unturned.
    c.axisBox = c.def.shape == ColliderShape::Box && c.def.angleDegrees == 0;
    // Box2D recomputes the body's mass from its densities when a fixture is added, which would
    // drop a mass set through SetMass.
    ApplyFixedMass(bodies[c.body]);
    StartFollowingTree(bodies[c.body]);
}

// Puts the mass from SetMass back after something made Box2D recompute it. A fixedMass of 0 means
// that none was set, and the densities decide.
void PhysicsWorld::Impl::ApplyFixedMass(BodySlot& s) {
    b2Body* b = s.body;
    if (!(s.fixedMass > 0) || b->GetType() != b2_dynamicBody) return;
    // Starts again from the mass the shapes give; otherwise the scale would be taken from a mass
    // that was already overridden.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // Keep the shape's distribution, scaled to the wanted mass.
    const float scale = md.mass > 0 ? s.fixedMass / md.mass : 1.0f;
    // The inertia grows in step with the mass: shapes of mass 2 and inertia 1 with a wanted mass
    // of 6 give a scale of 3 and an inertia of 3.
    md.I *= scale;
    md.mass = s.fixedMass;
    b->SetMassData(&md);
}

void PhysicsWorld::Impl::DestroyFixture(std::uint32_t ci) {
    ColliderSlot& c = colliders[ci];
    if (!c.fixture) return;
    // Queued while the collider's generation is still current, so the exits carry the same ids as
    // the enters did. Emptying the sets here also keeps the next trigger pass from reporting the
    // exits again.
    ForgetOverlaps(ci);
    BringNear(c.body);
    // Box2D reports the end of its solid contacts from here, through the recorder.
    bodies[c.body].body->DestroyFixture(c.fixture);
    c.fixture = nullptr;
    // Removing a fixture makes Box2D recompute the mass from the ones that remain.
    ApplyFixedMass(bodies[c.body]);
    bodies[c.body].treeFollowed = false;  // what is left is not followed
}

// Applies a changed definition by replacing the fixture. Whatever the collider was touching gets
// an exit at once, and an enter follows in a later step if the two still touch. A disabled
// collider just loses its fixture; its definition waits for the next enabling.
void PhysicsWorld::Impl::RebuildFixture(std::uint32_t ci) {
    DestroyFixture(ci);
    if (colliders[ci].def.enabled) CreateFixture(ci);
}

// Ends the trigger overlaps that involve this collider, in both directions: those it holds as a
// trigger, and those where another trigger holds it. A pair of triggers is stored only with the
// lower index, so it gets one exit, not two.
void PhysicsWorld::Impl::ForgetOverlaps(std::uint32_t ci) {
    ColliderSlot& c = colliders[ci];
    for (std::uint32_t other : c.overlaps)
        events.push_back({ContactKind::Trigger, ContactPhase::Exit, IdOf(ci), IdOf(other)});
    c.overlaps.clear();
    for (std::uint32_t t : triggers) {
        if (t == ci) continue;
        auto& set = colliders[t].overlaps;
        // The sets are sorted by index because the trigger pass stores them that way. For example,
        // trigger 3 holding {5, 9} and asked to forget 9 queues the exit of 3 and 9 and keeps {5}.
        auto it = std::lower_bound(set.begin(), set.end(), ci);
        if (it != set.end() && *it == ci) {
            set.erase(it);
            events.push_back({ContactKind::Trigger, ContactPhase::Exit, IdOf(t), IdOf(ci)});
        }
    }
}

bool PhysicsWorld::Impl::Accepts(const b2Fixture* f, LayerMask mask, bool includeTriggers) const {
    const ColliderSlot& c = colliders[IndexOf(f)];
    if (!includeTriggers && c.def.isTrigger) return false;
    // The mask is compared with the collider's single layer bit: layer 3 is bit value 8, so a mask
    // of 8 or 12 accepts it and a mask of 4 does not.
    return (mask & PhysicsLayers::Bit(c.def.layer)) != 0;
}

bool PhysicsWorld::Impl::IsPlacement(const BodySlot& s) {
    // Box2D caps the travel of one step at b2_maxTranslation; a longer move would stop short,
    // so it becomes a placement at the end of the step, as does any move of a static body.
    const b2Body* b = s.body;
    // With Box2D's stock limit of 2 units, a move of 1.9 or more is a placement.
    return b->GetType() == b2_staticBody ||
           (ToB2(s.pendingMove) - b->GetPosition()).Length() >= 0.95f * b2_maxTranslation;
}

// Turns waiting moves into velocities that cover the distance in one step. Must run right before
// Box2D's step, with the same step length; FinishPendingMoves then undoes it.
void PhysicsWorld::Impl::ApplyPendingMoves(float seconds) {
    for (std::uint32_t bi : pendingMoves) {
        BodySlot& s = bodies[bi];
        if (!s.body || !s.hasPendingMove) continue;
        // Stored, because FinishPendingMoves must take the same branch and by then the body's
        // position may have changed.
        s.placement = IsPlacement(s);
        if (s.placement) continue;
        b2Body* b = s.body;
        s.velocityBeforeMove = b->GetLinearVelocity();
        // Going from x = 1 to x = 1.5 in a step of 0.02 s needs a velocity of 25.
        b2Vec2 v = (1.0f / seconds) * (ToB2(s.pendingMove) - b->GetPosition());
        // Gravity is added to the velocity before Box2D integrates the position; take it off
        // beforehand so the body lands on the target rather than a little below it.
        if (b->GetType() == b2_dynamicBody) v -= (seconds * b->GetGravityScale()) * world.GetGravity();
        b->SetLinearVelocity(v);
        b->SetAwake(true);
    }
}

// Second half of a move, run after Box2D's step: long moves are placed now, and the others get
// their own velocity back.
void PhysicsWorld::Impl::FinishPendingMoves() {
    for (std::uint32_t bi : pendingMoves) {
        BodySlot& s = bodies[bi];
        if (!s.body || !s.hasPendingMove) continue;
        s.hasPendingMove = false;
        if (s.placement) {
            BringNear(s);
            // Only the position is replaced; the angle stays as the step left it.
            s.body->SetTransform(ToB2(s.pendingMove), s.body->GetAngle());
            // The fixture list is read without a null check, so treeFollowed may be true only for
            // a body that has a fixture. This is why DestroyFixture clears it.
            if (s.treeFollowed) FollowTree(s, s.body->GetFixtureList()->GetAABB(0), s.body->GetTransform(), s.body->GetAngle());
            continue;
        }
        // A move is a displacement over one step, not a change of the body's own velocity.
        s.body->SetLinearVelocity(s.velocityBeforeMove);
    }
    pendingMoves.clear();
}

// --- world ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() {
    // The recorder must not queue into a half-destroyed world while Box2D tears down.
    impl_->world.SetContactListener(nullptr);
}

void PhysicsWorld::SetGravity(Vec2 g) { impl_->world.SetGravity(ToB2(g)); }
Vec2 PhysicsWorld::Gravity() const { return FromB2(impl_->world.GetGravity()); }
float PhysicsWorld::LastStepLength() const { return impl_->lastStep; }

const b2World& PhysicsWorld::Box2DWorld() const { return impl_->world; }

void PhysicsWorld::Step(float seconds) {
    // A step of zero, negative, NaN or infinite length is skipped whole. ApplyPendingMoves divides
    // by it, and waiting moves stay queued for the next valid step.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    Impl& w = *impl_;
    w.lastStep = seconds;
    // Raised before Box2D runs, so a contact that begins in this step is stamped with the new
    // count and EmitStays does not add a stay to its enter.
    ++w.stepCount;
    w.ApplyPendingMoves(seconds);
    w.world.Step(seconds, kVelocityIterations, kPositionIterations);
    // Placements must be done before the trigger pass, so that it sees bodies where they end up in
    // this step.
    w.FinishPendingMoves();
    w.EmitStays();
    w.RunTriggerPass();
}

const PhysicsLayers& PhysicsWorld::Layers() const { return impl_->layers; }
void PhysicsWorld::SetLayerName(int layer, std::string name) { impl_->layers.SetLayerName(layer, std::move(name)); }
int PhysicsWorld::LayerFromName(std::string_view name) const { return impl_->layers.LayerFromName(name); }
LayerMask PhysicsWorld::MaskFromNames(std::initializer_list<std::string_view> names) const {
    return impl_->layers.MaskFromNames(names);
}
bool PhysicsWorld::LayersCollide(int a, int b) const { return impl_->layers.LayersCollide(a, b); }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    Impl& w = *impl_;
    if (w.layers.LayersCollide(a, b) == collide) return;
    w.layers.SetLayersCollide(a, b, collide);
    // Box2D asks the contact filter again only for fixtures flagged by Refilter; without this,
    // pairs already in contact would ignore the new rule. The trigger pass reads the matrix
    // itself.
    for (auto& c : w.colliders)
        if (c.fixture) c.fixture->Refilter();
}

// Gives the caller the queue along with its storage, so the next events allocate afresh.
// TakeEvents avoids that.
std::vector<ContactEvent> PhysicsWorld::DrainEvents() {
    std::vector<ContactEvent> out;
    out.swap(impl_->events);
    return out;
}

// Swaps two buffers so their storage is reused. The returned list stays valid until the next call,
// and events raised while the caller walks it land in the other buffer.
const std::vector<ContactEvent>& PhysicsWorld::TakeEvents() {
    Impl& w = *impl_;
    w.drained.clear();
    w.drained.swap(w.events);
    return w.drained;
}
bool PhysicsWorld::HasEvents() const { return !impl_->events.empty(); }

// --- bodies --------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    Impl& w = *impl_;
    std::uint32_t i = TakeSlot(w.bodies, w.freeBodies);
    b2BodyDef bd;
    bd.type = ToB2Type(def.type);
    bd.position = ToB2(def.position);
    bd.angle = def.angleDegrees * kDegToRad;
    bd.linearVelocity = ToB2(def.velocity);
    bd.gravityScale = def.gravityScale;
    bd.fixedRotation = def.fixedRotation;
    bd.enabled = def.simulated;
    bd.linearDamping = def.linearDamping;
    bd.angularDamping = def.angularDamping;
    // The index leads from the Box2D body back to its slot and stays right when the slots move.
    bd.userData.pointer = i;
    Impl::BodySlot& s = w.bodies[i];
    s.body = w.world.CreateBody(&bd);
    s.simulated = def.simulated;
    // A reused slot still holds the last body's state, so it is cleared here. The generation is
    // left alone, since DestroyBody has already advanced it.
    s.fixedMass = 0;
    s.hasPendingMove = false;
    s.treeFollowed = s.mayBeFar = s.far = false;
    return {i, s.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *impl_;
    Impl::BodySlot* s = w.Body(id);
    if (!s) return;
    // The colliders go first, one by one, so that their exits are queued and their slots freed.
    // DestroyCollider takes itself off this list, which is what ends the loop. Box2D would
    // otherwise delete the fixtures and leave the collider slots pointing at them.
    w.BringNear(*s);
    while (!s->colliders.empty()) DestroyCollider(w.IdOf(s->colliders.back()));
    w.world.DestroyBody(s->body);
    s->body = nullptr;
    s->hasPendingMove = false;
    // The index will be reused; left in the list, it would appear twice once the next body in this
    // slot is moved.
    std::erase(w.pendingMoves, id.index);
    // From here on, old handles to this slot no longer match.
    ++s->generation;
    w.freeBodies.push_back(id.index);
}

bool PhysicsWorld::IsAlive(BodyId id) const { return impl_->Body(id) != nullptr; }

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    if (auto* s = impl_->Body(id)) {
        impl_->BringNear(*s);
        s->body->SetType(ToB2Type(type));
        s->treeFollowed = false;  // Box2D may move the proxy on its own here
        // SetType recomputes the mass from densities. A mass set while the body was not dynamic is
        // kept in the slot and takes effect here.
        impl_->ApplyFixedMass(*s);
    }
}
BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    auto* s = impl_->Body(id);
    return s ? FromB2Type(s->body->GetType()) : BodyType::Static;
}

void PhysicsWorld::SetTransform(BodyId id, Vec2 position, float angleDegrees) {
    Impl& w = *impl_;
    auto* s = w.Body(id);
    if (!s) return;
    b2Body* b = s->body;
    const b2Vec2 p = ToB2(position);
    const float angle = angleDegrees * kDegToRad;
    // Hundreds of scrolling colliders are pushed here every step; only real moves reach Box2D.
    if (s->far ? s->pose.p == p && s->poseAngle == angle : b->GetPosition() == p && b->GetAngle() == angle) return;
    // When MoveFar takes the move, the Box2D body stays where it was, and Position and
    // AngleDegrees answer from the slot.
    if (w.MoveFar(*s, p, angle)) return;
    b->SetTransform(p, angle);
    if (s->treeFollowed) w.FollowTree(*s, b->GetFixtureList()->GetAABB(0), b->GetTransform(), angle);
}

Vec2 PhysicsWorld::Position(BodyId id) const {
    auto* s = impl_->Body(id);
    return s ? FromB2(s->far ? s->pose.p : s->body->GetPosition()) : Vec2{};
}
float PhysicsWorld::AngleDegrees(BodyId id) const {
    auto* s = impl_->Body(id);
    return s ? (s->far ? s->poseAngle : s->body->GetAngle()) * kRadToDeg : 0.0f;
}

// Asks for the body to be at `position` after the next step; nothing moves until then. Of several
// calls before that step the last one wins, and the index is queued only once.
void PhysicsWorld::MovePosition(BodyId id, Vec2 position) {
    Impl& w = *impl_;
    auto* s = w.Body(id);
    if (!s) return;
    w.BringNear(*s);
    if (!s->hasPendingMove) w.pendingMoves.push_back(id.index);
    s->hasPendingMove = true;
    s->pendingMove = position;
}

void PhysicsWorld::SetVelocity(BodyId id, Vec2 v) {
    auto* s = impl_->Body(id);
    if (!s || s->body->GetType() == b2_staticBody) return;
    s->body->SetLinearVelocity(ToB2(v));
    // A move waiting for the step would otherwise put the old velocity back after it.
    if (s->hasPendingMove) s->velocityBeforeMove = ToB2(v);
}
Vec2 PhysicsWorld::Velocity(BodyId id) const {
    auto* s = impl_->Body(id);
    return s ? FromB2(s->body->GetLinearVelocity()) : Vec2{};
}
void PhysicsWorld::SetAngularVelocityDegrees(BodyId id, float dps) {
    if (auto* s = impl_->Body(id)) s->body->SetAngularVelocity(dps * kDegToRad);
}
float PhysicsWorld::AngularVelocityDegrees(BodyId id) const {
    auto* s = impl_->Body(id);
    return s ? s->body->GetAngularVelocity() * kRadToDeg : 0.0f;
}
void PhysicsWorld::SetGravityScale(BodyId id, float scale) {
    if (auto* s = impl_->Body(id)) s->body->SetGravityScale(scale);
}
float PhysicsWorld::GravityScale(BodyId id) const {
    auto* s = impl_->Body(id);
    return s ? s->body->GetGravityScale() : 1.0f;
}
void PhysicsWorld::SetFixedRotation(BodyId id, bool fixed) {
    if (auto* s = impl_->Body(id)) {
        impl_->BringNear(*s);  // Box2D reads the body's pose into its sweep here
        s->body->SetFixedRotation(fixed);
    }
}
void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    if (auto* s = impl_->Body(id)) {
        // Negative damping would make a body gain speed, so it counts as none.
        s->body->SetLinearDamping(std::max(linear, 0.0f));
        s->body->SetAngularDamping(std::max(angular, 0.0f));
    }
}
bool PhysicsWorld::FixedRotation(BodyId id) const {
    auto* s = impl_->Body(id);
    return s && s->body->IsFixedRotation();
}

void PhysicsWorld::SetSimulated(BodyId id, bool simulated) {
    Impl& w = *impl_;
    auto* s = w.Body(id);
    if (!s || s->simulated == simulated) return;
    s->simulated = simulated;
    // The trigger pass skips triggers on disabled bodies and would never end their overlaps, so
    // the exits are queued here. Solid contacts end through the recorder when Box2D disables the
    // body.
    if (!simulated)
        for (std::uint32_t ci : s->colliders) w.ForgetOverlaps(ci);
    w.BringNear(*s);
    s->body->SetEnabled(simulated);
    w.StartFollowingTree(*s);  // proxies made afresh, or none
}
bool PhysicsWorld::Simulated(BodyId id) const {
    auto* s = impl_->Body(id);
    return s && s->simulated;
}

void PhysicsWorld::ApplyForce(BodyId id, Vec2 f) {
    // Box2D clears forces after a step, so a lasting push must be applied again before each one.
    // The `true` wakes the body.
    if (auto* s = impl_->Body(id)) s->body->ApplyForceToCenter(ToB2(f), true);
}
void PhysicsWorld::ApplyImpulse(BodyId id, Vec2 impulse) {
    if (auto* s = impl_->Body(id)) s->body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
    auto* s = impl_->Body(id);
    if (!s) return;
    impl_->BringNear(*s);  // Box2D reads the body's pose into its sweep here
    // Zero, negative and non-finite masses mean "no fixed mass": the body goes back to what its
    // densities give.
    s->fixedMass = std::isfinite(mass) && mass > 0 ? mass : 0.0f;
    if (s->fixedMass > 0) impl_->ApplyFixedMass(*s);
    else s->body->ResetMassData();
}

float PhysicsWorld::Mass(BodyId id) const {
    auto* s = impl_->Body(id);
    return s ? s->body->GetMass() : 0.0f;
}
bool PhysicsWorld::IsAwake(BodyId id) const {
    auto* s = impl_->Body(id);
    return s && s->body->IsAwake();
}

// --- colliders -----------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(BodyId bodyId, const ColliderDef& def) {
    Impl& w = *impl_;
    if (!w.Body(bodyId)) return {};
    std::uint32_t ci = TakeSlot(w.colliders, w.freeColliders);
    Impl::ColliderSlot& c = w.colliders[ci];
    c.alive = true;
    c.def = def;
    // An unknown layer becomes 0 here, while SetLayer ignores one and keeps the old layer.
    if (!PhysicsLayers::IsValid(c.def.layer)) c.def.layer = 0;
    c.body = bodyId.index;
    c.overlaps.clear();
    // Stays are reported until SetHearsStays says otherwise.
    c.hearsTriggerStays = c.hearsCollisionStays = true;
    w.bodies[bodyId.index].colliders.push_back(ci);
    // The list is kept sorted by index; removing a collider or changing its trigger flag finds it
    // by binary search.
    if (def.isTrigger) w.triggers.insert(std::lower_bound(w.triggers.begin(), w.triggers.end(), ci), ci);
    if (def.enabled) w.CreateFixture(ci);
    return w.IdOf(ci);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl& w = *impl_;
    auto* c = w.Collider(id);
    if (!c) return;
    // Comes before the generation changes, so the queued exits carry the id that listeners were
    // given. By the time they are taken that id is stale, and UserData answers null for it.
    w.DestroyFixture(id.index);
    auto& list = w.bodies[c->body].colliders;
    list.erase(std::find(list.begin(), list.end(), id.index));
    auto t = std::lower_bound(w.triggers.begin(), w.triggers.end(), id.index);
    if (t != w.triggers.end() && *t == id.index) w.triggers.erase(t);
    c->alive = false;
    // Drops the user data too, so a freed slot keeps no pointer to its former owner.
    c->def = {};
    ++c->generation;
    w.freeColliders.push_back(id.index);
}

bool PhysicsWorld::IsAlive(ColliderId id) const { return impl_->Collider(id) != nullptr; }

BodyId PhysicsWorld::BodyOf(ColliderId id) const {
    auto* c = impl_->Collider(id);
    // DestroyBody destroys the colliders first, so the body of a live collider is alive and its
    // current generation is the right one.
    return c ? BodyId{c->body, impl_->bodies[c->body].generation} : BodyId{};
}
void* PhysicsWorld::UserData(ColliderId id) const {
    auto* c = impl_->Collider(id);
    return c ? c->def.userData : nullptr;
}
void PhysicsWorld::SetUserData(ColliderId id, void* userData) {
    if (auto* c = impl_->Collider(id)) c->def.userData = userData;
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    Impl& w = *impl_;
    auto* c = w.Collider(id);
    if (!c || c->def.enabled == enabled) return;
    // Set before the rebuild, which reads it to decide whether to make a new fixture.
    c->def.enabled = enabled;
    // Box2D has no switch per fixture: a disabled collider has none, so the broadphase, the
    // solver and the queries all stop seeing it at once.
    w.RebuildFixture(id.index);
}
bool PhysicsWorld::ColliderEnabled(ColliderId id) const {
    auto* c = impl_->Collider(id);
    return c && c->def.enabled;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    Impl& w = *impl_;
    auto* c = w.Collider(id);
    if (!c || c->def.isTrigger == isTrigger) return;
    // Which of two triggers holds their shared overlap depends on both being triggers, so the old
    // pairs are ended before the flag changes.
    w.ForgetOverlaps(id.index);
    c->def.isTrigger = isTrigger;
    // The early return above guarantees that a collider losing the flag is in the list and one
    // gaining it is not, so `t` is the element to erase or the place to insert.
    auto t = std::lower_bound(w.triggers.begin(), w.triggers.end(), id.index);
    if (isTrigger) w.triggers.insert(t, id.index);
    else w.triggers.erase(t);
    w.RebuildFixture(id.index);
}
bool PhysicsWorld::IsTrigger(ColliderId id) const {
    auto* c = impl_->Collider(id);
    return c && c->def.isTrigger;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Impl& w = *impl_;
    auto* c = w.Collider(id);
    if (!c || !PhysicsLayers::IsValid(layer) || c->def.layer == layer) return;
    w.BringNear(c->body);
    c->def.layer = layer;
    // Has Box2D check existing contacts against the new layer. Trigger overlaps need nothing, as
    // the trigger pass reads the layer at each step.
    if (c->fixture) c->fixture->Refilter();
}
int PhysicsWorld::Layer(ColliderId id) const {
    auto* c = impl_->Collider(id);
    return c ? c->def.layer : 0;
}

void PhysicsWorld::SetBox(ColliderId id, Vec2 size, Vec2 offset, float angleDegrees) {
    Impl& w = *impl_;
    auto* c = w.Collider(id);
    if (!c) return;
    // An unchanged box must not be rebuilt: that would end its contacts and start them again. The
    // sizes are compared as given, before SafeExtent.
    if (c->def.shape == ColliderShape::Box && c->def.size == size && c->def.offset == offset &&
        c->def.angleDegrees == angleDegrees)
        return;
    c->def.shape = ColliderShape::Box;
    c->def.size = size;
    c->def.offset = offset;
    c->def.angleDegrees = angleDegrees;
    w.RebuildFixture(id.index);
}

void PhysicsWorld::SetCircle(ColliderId id, float radius, Vec2 offset) {
    Impl& w = *impl_;
    auto* c = w.Collider(id);
    if (!c) return;
    if (c->def.shape == ColliderShape::Circle && c->def.radius == radius && c->def.offset == offset) return;
    c->def.shape = ColliderShape::Circle;
    c->def.radius = radius;
    c->def.offset = offset;
    w.RebuildFixture(id.index);
}

// Takes effect without a rebuild, so contacts survive. Box2D mixes friction and restitution when a
// contact is made, so pairs already in contact keep their old mix. The definition stores the
// values as given; only the fixture gets them clamped.
void PhysicsWorld::SetMaterial(ColliderId id, float friction, float bounciness) {
    auto* c = impl_->Collider(id);
    if (!c) return;
    c->def.friction = friction;
    c->def.bounciness = bounciness;
    if (c->fixture) {
        c->fixture->SetFriction(std::max(friction, 0.0f));
        c->fixture->SetRestitution(std::max(bounciness, 0.0f));
    }
}

// A stay is left out only when neither collider of the pair wants it; enters and exits are not
// affected.
void PhysicsWorld::SetHearsStays(ColliderId id, bool triggerStays, bool collisionStays) {
    if (auto* c = impl_->Collider(id)) {
        c->hearsTriggerStays = triggerStays;
        c->hearsCollisionStays = collisionStays;
    }
}

// The reference points into the slot, so don't hold it across the creation or destruction of
// colliders. A stale handle gets the default definition.
const ColliderDef& PhysicsWorld::Definition(ColliderId id) const {
    static const ColliderDef kNone{};
    auto* c = impl_->Collider(id);
    return c ? c->def : kNone;
}

Rect PhysicsWorld::Bounds(ColliderId id) const {
    const Impl& w = *impl_;
    auto* c = w.Collider(id);
    if (!c) return {};
    const b2Transform& xf = w.PoseOf(w.bodies[c->body]);
    // Without a shape in the world, the answer is an empty rectangle at the body's position,
    // ignoring the collider's offset.
    if (!c->def.enabled) return {xf.p.x, xf.p.y, 0, 0};
    ShapeStorage storage;
    b2AABB box;
    // Measured from the definition, not from the fixture's tree box, which Box2D pads. A circle of
    // radius 1 on a body at (5, 3) gives x 4, y 2, width 2 and height 2; a box comes out slightly
    // larger by Box2D's polygon skin.
    storage.Build(c->def)->ComputeAABB(&box, xf, 0);
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

}  // namespace engine
