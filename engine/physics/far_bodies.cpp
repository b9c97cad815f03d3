// Far bodies: a static body the game keeps moving (the scrolling world moves every course object
// every step) while it lies outside the near region is not moved in Box2D. Box2D pays for each
// moved proxy (its tree takes it out and puts it back whenever it leaves its widened box); far from
// the cameras and from every moving body nothing can touch it, so its pose is only kept here.
//
// It must come back exactly as if it had been moved all along, or contacts would begin a step
// sooner or later and the solver would see them in another order. So the box Box2D's tree would
// hold for it is followed here move by move, by the tree's own rule, and the body is placed back
// with that very box.
#include <algorithm>

#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

const b2Vec2 kTreeMargin(b2_aabbExtension, b2_aabbExtension);

// b2DynamicTree::MoveProxy for a proxy moved without displacement, as b2Body::SetTransform moves
// it: the tree box stays while it holds the shape's box and is not much too big.
bool TreeKeeps(const b2AABB& tree, const b2AABB& shapeBox) {
    if (!tree.Contains(shapeBox)) return false;
    b2AABB huge;
    huge.lowerBound = (shapeBox.lowerBound - kTreeMargin) - 4.0f * kTreeMargin;
    huge.upperBound = (shapeBox.upperBound + kTreeMargin) + 4.0f * kTreeMargin;
    return huge.Contains(tree);
}

// The box the tree makes for a shape's box: widened, and the predicted travel (none) added above.
b2AABB TreeBoxFor(const b2AABB& shapeBox) {
    b2AABB fat;
    fat.lowerBound = shapeBox.lowerBound - kTreeMargin;
    fat.upperBound = shapeBox.upperBound + kTreeMargin;
    fat.upperBound.x += 0.0f;
    fat.upperBound.y += 0.0f;
    return fat;
}

bool SameBox(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound == b.lowerBound && a.upperBound == b.upperBound;
}

bool OverlapsX(const b2AABB& box, float lo, float hi) { return box.upperBound.x >= lo && box.lowerBound.x <= hi; }

}  // namespace

b2Fixture* PhysicsWorld::Impl::TreeFixture(const BodySlot& s) {
    const b2Body* b = s.body;
    if (!b || b->GetType() != b2_staticBody || !b->IsEnabled()) return nullptr;
    b2Fixture* f = const_cast<b2Body*>(b)->GetFixtureList();
    return f && !f->GetNext() ? f : nullptr;
}

bool PhysicsWorld::Impl::OutsideNear(const b2AABB& box) const {
    if (!nearRegionSet) return false;
    for (const Stretch& s : near)
        if (OverlapsX(box, s.lo, s.hi)) return false;
    return true;
}

void PhysicsWorld::Impl::StartFollowingTree(BodySlot& s) {
    const b2Fixture* f = TreeFixture(s);
    s.treeFollowed = f != nullptr;
    if (!f) return;
    // As b2DynamicTree::CreateProxy makes it for a new fixture.
    s.treeShapeBox = f->GetAABB(0);
    s.treeBox.lowerBound = s.treeShapeBox.lowerBound - kTreeMargin;
    s.treeBox.upperBound = s.treeShapeBox.upperBound + kTreeMargin;
    s.treeBoxPose = s.body->GetTransform();
    s.treeBoxAngle = s.body->GetAngle();
}

void PhysicsWorld::Impl::FollowTree(BodySlot& s, const b2AABB& shapeBox, const b2Transform& xf, float angle) {
    if (TreeKeeps(s.treeBox, shapeBox)) return;
    s.treeBox = TreeBoxFor(shapeBox);
    s.treeShapeBox = shapeBox;
    s.treeBoxPose = xf;
    s.treeBoxAngle = angle;
}

bool PhysicsWorld::Impl::MoveFar(BodySlot& s, b2Vec2 position, float angle) {
    const b2Fixture* f = s.treeFollowed && s.mayBeFar && nearRegionSet ? TreeFixture(s) : nullptr;
    if (!f) {
        if (s.far) BringNear(s);
        return false;
    }
    b2Transform xf;
    xf.p = position;
    xf.q.Set(angle);  // as SetTransform turns it
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, xf, 0);
    if (!s.far) {
        // Box2D's own box must lie outside too, so that nothing stale stays in the near region.
        if (!OutsideNear(box) || !OutsideNear(f->GetAABB(0))) return false;
        s.far = true;
        s.farSlot = static_cast<std::uint32_t>(farBodies.size());
        farBodies.push_back(static_cast<std::uint32_t>(&s - bodies.data()));
        s.staleTreeBox = s.treeBox;
    }
    s.pose = xf;
    s.poseAngle = angle;
    s.box = box;
    FollowTree(s, box, xf, angle);
    if (!OutsideNear(box)) BringNear(s);
    return true;
}

void PhysicsWorld::Impl::BringNear(BodySlot& s) {
    if (!s.far) return;
    const std::uint32_t last = farBodies.back();
    farBodies[s.farSlot] = last;
    bodies[last].farSlot = s.farSlot;
    farBodies.pop_back();
    s.far = false;
    b2Body* b = s.body;
    if (s.treeFollowed && !SameBox(s.staleTreeBox, s.treeBox)) {
        // The tree must make its box anew at the pose the followed box was made at. SetTransform
        // does so unless the old box still holds the shape there: then by way of somewhere it cannot.
        if (TreeKeeps(s.staleTreeBox, s.treeShapeBox)) {
            b2Vec2 away = s.treeBoxPose.p;
            away.x += s.staleTreeBox.upperBound.x - s.treeShapeBox.lowerBound.x + 1.0f;
            b->SetTransform(away, s.treeBoxAngle);
        }
        b->SetTransform(s.treeBoxPose.p, s.treeBoxAngle);
    }
    // The followed box holds the shape here: the tree keeps it.
    if (b->GetPosition() != s.pose.p || b->GetAngle() != s.poseAngle) b->SetTransform(s.pose.p, s.poseAngle);
}

void PhysicsWorld::Impl::NearFor(float lo, float hi) {
    if (farBodies.empty()) return;
    for (const Stretch& s : near)
        if (s.lo <= lo && hi <= s.hi) return;  // nothing far reaches into the near region
    for (std::size_t i = farBodies.size(); i-- > 0;) {
        BodySlot& s = bodies[farBodies[i]];
        const b2Fixture* f = s.body->GetFixtureList();
        if (OverlapsX(s.box, lo, hi) || (f && OverlapsX(f->GetAABB(0), lo, hi))) BringNear(s);
    }
}

void PhysicsWorld::Impl::SetNearRegion(const std::vector<Stretch>& stretches) {
    sortedStretches = stretches;  // kept for its storage: set every step
    std::sort(sortedStretches.begin(), sortedStretches.end(), [](const Stretch& a, const Stretch& b) { return a.lo < b.lo; });
    merged.clear();
    for (const Stretch& s : sortedStretches) {
        if (!(s.lo <= s.hi)) continue;
        if (!merged.empty() && s.lo <= merged.back().hi) merged.back().hi = std::max(merged.back().hi, s.hi);
        else merged.push_back(s);
    }
    const auto same = [](const Stretch& a, const Stretch& b) { return a.lo == b.lo && a.hi == b.hi; };
    if (std::equal(merged.begin(), merged.end(), near.begin(), near.end(), same)) return;  // nothing new comes near
    near.swap(merged);
    nearRegionSet = !near.empty();
    for (std::size_t i = farBodies.size(); i-- > 0;) {
        BodySlot& s = bodies[farBodies[i]];
        const b2Fixture* f = s.body->GetFixtureList();
        if (!OutsideNear(s.box) || !f || !OutsideNear(f->GetAABB(0))) BringNear(s);
    }
}

// --- the public side -----------------------------------------------------------------------------

void PhysicsWorld::SetNearRegion(const std::vector<Stretch>& stretches) { impl_->SetNearRegion(stretches); }
void PhysicsWorld::ClearNearRegion() { impl_->SetNearRegion(std::vector<Stretch>{}); }
std::size_t PhysicsWorld::FarBodyCount() const { return impl_->farBodies.size(); }
void PhysicsWorld::SetMayBeFar(BodyId body, bool may) {
    Impl::BodySlot* s = impl_->Body(body);
    if (!s) return;
    if (!may) impl_->BringNear(*s);
    s->mayBeFar = may;
}

bool PhysicsWorld::IsFar(BodyId body) const {
    const Impl::BodySlot* s = impl_->Body(body);
    return s && s->far;
}

}  // namespace engine
