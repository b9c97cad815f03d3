// Overlap and ray queries straight on Box2D's broadphase, filtered by our layers.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Collects enabled colliders on the mask whose shape overlaps `probe`; stops at the first unless
// `all` is set.
struct OverlapFinder final : b2QueryCallback {
    const PhysicsWorld::Impl* w = nullptr;
    const b2Shape* probe = nullptr;
    b2Transform probeXf;
    LayerMask mask = kAllLayers;
    bool includeTriggers = true;
    bool all = false;
    std::vector<ColliderId>* found = nullptr;

    // QueryAABB hands over fixtures whose padded tree boxes meet the probe's box, so near misses
    // arrive here too and the exact shape test has to decide. Returning true carries the query on,
    // false ends it.
    bool ReportFixture(b2Fixture* f) override {
        if (!w->Accepts(f, mask, includeTriggers)) return true;
        if (!b2TestOverlap(probe, 0, f->GetShape(), 0, probeXf, f->GetBody()->GetTransform())) return true;
        found->push_back(w->IdOf(PhysicsWorld::Impl::IndexOf(f)));
        // With `all` off the first match ends the query, so `found` holds at most one id.
        return all;
    }
};

// Fills `found` (emptied first), so that a caller asking every step can keep its storage.
void Overlap(PhysicsWorld::Impl& w, const b2Shape& shape, LayerMask mask, bool includeTriggers, bool all,
             std::vector<ColliderId>& found) {
    found.clear();
    OverlapFinder finder;
    finder.found = &found;
    finder.w = &w;
    finder.probe = &shape;
    // The probe shapes are built in world coordinates, so their transform stays the identity.
    finder.probeXf.SetIdentity();
    finder.mask = mask;
    finder.includeTriggers = includeTriggers;
    finder.all = all;
    b2AABB box;
    shape.ComputeAABB(&box, finder.probeXf, 0);
    // A far body's pose lives in its slot while its Box2D body stays behind, so the stretch being
    // asked about goes to NearFor before the tree is read.
    w.NearFor(box.lowerBound.x, box.upperBound.x);
    w.world.QueryAABB(&finder, box);
}

std::vector<ColliderId> Overlap(PhysicsWorld::Impl& w, const b2Shape& shape, LayerMask mask,
                                bool includeTriggers, bool all) {
    std::vector<ColliderId> found;
    Overlap(w, shape, mask, includeTriggers, all, found);
    return found;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// The answer is whichever match the tree reports first, not the nearest one.
ColliderId PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask, bool includeTriggers) const {
    auto found = OverlapCircleAll(center, radius, mask, includeTriggers);
    return found.empty() ? ColliderId{} : found.front();
}

std::vector<ColliderId> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                                       bool includeTriggers) const {
    std::vector<ColliderId> found;
    OverlapCircleAll(center, radius, mask, includeTriggers, found);
    return found;
}

void PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask mask, bool includeTriggers,
                                    std::vector<ColliderId>& found) const {
    // Emptied before the guard, so a refused query leaves no ids from the caller's last one. The
    // negated comparison also turns away a NaN radius; zero passes and asks about a point.
    found.clear();
    if (!Finite(center) || !(radius >= 0)) return;
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    Overlap(*impl_, circle, mask, includeTriggers, true, found);
}

ColliderId PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, LayerMask mask, bool includeTriggers) const {
    if (!Finite(center) || !Finite(size)) return {};
    b2PolygonShape box;
    // SetAsBox takes half extents. A negative size counts by its magnitude, and the floor keeps a
    // flat box a real polygon: size (-2, 0) gives half extents 1 and 0.0005.
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 0.0005f), std::max(std::fabs(size.y) * 0.5f, 0.0005f),
                 ToB2(center), 0.0f);
    auto found = Overlap(*impl_, box, mask, includeTriggers, false);
    return found.empty() ? ColliderId{} : found.front();
}

ColliderId PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask, bool includeTriggers) const {
    if (!Finite(point)) return {};
    struct PointFinder final : b2QueryCallback {
        const Impl* w;
        b2Vec2 p;
        LayerMask mask;
        bool includeTriggers;
        ColliderId found;
        // The query box has no area but still meets the tree boxes around the point. TestPoint
        // then checks the shape itself, and the first hit ends the search.
        bool ReportFixture(b2Fixture* f) override {
            if (!w->Accepts(f, mask, includeTriggers) || !f->TestPoint(p)) return true;
            found = w->IdOf(Impl::IndexOf(f));
            return false;
        }
    } finder;
    finder.w = impl_.get();
    finder.p = ToB2(point);
    finder.mask = mask;
    finder.includeTriggers = includeTriggers;
    b2AABB box;
    box.lowerBound = finder.p;
    box.upperBound = finder.p;
    impl_->NearFor(point.x, point.x);
    impl_->world.QueryAABB(&finder, box);
    return finder.found;
}

bool PhysicsWorld::ContainsPoint(ColliderId id, Vec2 point) const {
    const Impl::ColliderSlot* c = impl_->Collider(id);
    if (!c || !c->fixture || !c->fixture->GetBody()->IsEnabled() || !Finite(point)) return false;
    // PoseOf serves near and far bodies alike, so no NearFor is needed here. Layers and the
    // trigger flag play no part, as the caller names the collider.
    return c->fixture->GetShape()->TestPoint(impl_->PoseOf(impl_->bodies[c->body]), ToB2(point));
}

bool PhysicsWorld::Linecast(Vec2 from, Vec2 to, LayerMask mask, RaycastHit& hit, bool includeTriggers) const {
    // Box2D asserts on a cast of no length and on non-finite input; neither can hit anything.
    if (!Finite(from) || !Finite(to) || from == to) return false;
    struct Closest final : b2RayCastCallback {
        const Impl* w;
        LayerMask mask;
        bool includeTriggers;
        bool any = false;
        RaycastHit best;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            if (!w->Accepts(f, mask, includeTriggers)) return -1.0f;  // ignore, keep the ray as is
            // Box2D reports hits in tree order, not by distance. An accepted hit shortens the ray,
            // so a later report is no farther away and may simply overwrite `best`.
            any = true;
            best.collider = w->IdOf(Impl::IndexOf(f));
            best.point = FromB2(point);
            best.normal = FromB2(normal);
            best.fraction = fraction;
            return fraction;  // clip: only closer hits are reported from now on
        }
    } closest;
    closest.w = impl_.get();
    closest.mask = mask;
    closest.includeTriggers = includeTriggers;
    impl_->NearFor(std::min(from.x, to.x), std::max(from.x, to.x));
    impl_->world.RayCast(&closest, ToB2(from), ToB2(to));
    // A miss leaves the caller's `hit` as it was.
    if (!closest.any) return false;
    hit = closest.best;
    // From (0, 0) to (10, 0) with a hit at fraction 0.25, the distance is 2.5.
    hit.distance = (to - from).Length() * hit.fraction;
    return true;
}

bool PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, RaycastHit& hit,
                           bool includeTriggers) const {
    const float len = direction.Length();
    // The comparisons are negated so that NaN fails along with zero and negative values.
    if (!(len > 0) || !(distance > 0) || !std::isfinite(distance)) return false;
    // The direction needs no unit length: (0, -2) with distance 3 has length 2, is scaled by 1.5
    // and ends at origin + (0, -3).
    return Linecast(origin, origin + direction * (distance / len), mask, hit, includeTriggers);
}

}  // namespace engine
