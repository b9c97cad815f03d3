// Turning what Box2D and the trigger pass find into enter / stay / exit notifications.
#include <algorithm>

#include "engine/physics/axis_box_overlap.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// Puts the smaller index in the upper half, so (7, 3) and (3, 7) give one key. The cast comes
// before the shift because a 32-bit value cannot be shifted by 32.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

}  // namespace

// Box2D calls this in the middle of its step, so it only records. A pair already in `touching`
// gets no second Enter.
void ContactRecorder::BeginContact(b2Contact* contact) {
    const std::uint32_t a = PhysicsWorld::Impl::IndexOf(contact->GetFixtureA());
    const std::uint32_t b = PhysicsWorld::Impl::IndexOf(contact->GetFixtureB());
    auto [it, fresh] = world_.touching.try_emplace(PairKey(a, b));
    if (!fresh) return;
    // The ids are stored so the later Exit can name both sides, and the step number keeps
    // EmitStays from adding a Stay to a brand new pair.
    it->second = {world_.IdOf(a), world_.IdOf(b), world_.stepCount};
    world_.events.push_back({ContactKind::Collision, ContactPhase::Enter, it->second.a, it->second.b});
}

// An Exit is sent only for a pair that had its Enter. The event is written before the erase, which
// invalidates `it`.
void ContactRecorder::EndContact(b2Contact* contact) {
    const std::uint32_t a = PhysicsWorld::Impl::IndexOf(contact->GetFixtureA());
    const std::uint32_t b = PhysicsWorld::Impl::IndexOf(contact->GetFixtureB());
    auto it = world_.touching.find(PairKey(a, b));
    if (it == world_.touching.end()) return;
    world_.events.push_back({ContactKind::Collision, ContactPhase::Exit, it->second.a, it->second.b});
    world_.touching.erase(it);
}

void PhysicsWorld::Impl::EmitStays() {
    for (const auto& [key, pair] : touching) {
        // A pair that began at stepCount 12 gets only its Enter while the count is 12.
        if (pair.sinceStep == stepCount) continue;
        const ColliderSlot* a = Collider(pair.a);
        const ColliderSlot* b = Collider(pair.b);
        // A Stay is dropped only when both slots are found and neither has a listener.
        if (a && b && !a->hearsCollisionStays && !b->hearsCollisionStays) continue;
        events.push_back({ContactKind::Collision, ContactPhase::Stay, pair.a, pair.b});
    }
}

namespace {

// The core rectangle of an axis box in world space: its polygon's corners moved by an unturned body.
void CoreCorners(const b2Shape& shape, const b2Transform& xf, b2Vec2& lo, b2Vec2& hi) {
    const auto& box = static_cast<const b2PolygonShape&>(shape);
    // Adding the position alone is right only for an unturned body, and the cast needs a polygon,
    // so callers check axisBox and Unturned first. The skin is not included here.
    lo = hi = box.m_vertices[0] + xf.p;
    for (int i = 1; i < box.m_count; ++i) {
        const b2Vec2 v = box.m_vertices[i] + xf.p;
        lo = b2Min(lo, v);
        hi = b2Max(hi, v);
    }
}

// The exact comparison is deliberate in effect: the slightest turn sends the pair to Box2D's
// general test.
bool Unturned(const b2Transform& xf) { return xf.q.s == 0 && xf.q.c == 1; }

}  // namespace

void PhysicsWorld::Impl::BuildSweep() {
    // Box2D counts shapes closer than ten float epsilons as touching; the widening covers that
    // with room to spare, and the exact test decides.
    constexpr float kSlack = 1e-3f;
    // Wider than this (the ground, a kill zone along the level) is asked by every trigger.
    constexpr float kWide = 4;
    sweep.clear();
    wide.clear();
    widestNarrow = 0;
    for (std::uint32_t ci = 0; ci < colliders.size(); ++ci) {
        const ColliderSlot& c = colliders[ci];
        if (!c.alive || !c.fixture || !c.fixture->GetBody()->IsEnabled() || bodies[c.body].far) continue;
        const b2AABB& box = c.fixture->GetAABB(0);
        const SweepEntry e{box.lowerBound.x - kSlack, box.lowerBound.y - kSlack, box.upperBound.x + kSlack,
                           box.upperBound.y + kSlack, ci, c.fixture};
        if (e.hiX - e.loX > kWide) {
            wide.push_back(e);
        } else {
            sweep.push_back(e);
            widestNarrow = std::max(widestNarrow, e.hiX - e.loX);
        }
    }
    std::sort(sweep.begin(), sweep.end(), [](const SweepEntry& a, const SweepEntry& b) { return a.loX < b.loX; });
}

void PhysicsWorld::Impl::RunTriggerPass() {
    struct Finder {
        Impl* w;
        std::uint32_t self;
        const ColliderSlot* trigger;
        const b2Shape* shape;
        b2Transform xf;
        bool boxed;  // the trigger is an axis box: lo and hi are its core corners
        b2Vec2 lo, hi;
        bool Overlaps(b2Fixture* f, const ColliderSlot& o) const {
            const b2Transform& oxf = w->PoseOf(w->bodies[o.body]);
            if (boxed && o.axisBox && Unturned(oxf)) {
                b2Vec2 olo, ohi;
                CoreCorners(*f->GetShape(), oxf, olo, ohi);
                const BoxOverlap answer = AxisBoxesOverlap(FromB2(lo), FromB2(hi), FromB2(olo), FromB2(ohi),
                                                           shape->m_radius + f->GetShape()->m_radius);
                if (answer != BoxOverlap::TooCloseToCall) return answer == BoxOverlap::Overlapping;
            }
            return b2TestOverlap(shape, 0, f->GetShape(), 0, xf, oxf);
        }
        void Report(std::uint32_t other, b2Fixture* f) {
            if (other == self) return;
            const ColliderSlot& o = w->colliders[other];
            if (o.body == trigger->body) return;
            if (!w->layers.LayersCollide(trigger->def.layer, o.def.layer)) return;
            // Two triggers find each other; the lower index owns the pair so it is told once.
            if (o.def.isTrigger && other < self) return;
            if (!Overlaps(f, o)) return;
            w->scratch.push_back(other);
        }
    } finder;
    finder.w = this;

    // One sweep over the colliders in order of their left edges serves every trigger, in place of a
    // query of Box2D's tree per trigger. It finds the same set: whatever Box2D would call touching
    // lies within the widened boxes, and the exact test is the same.
    if (triggers.empty()) return;
    BuildSweep();

    for (std::uint32_t ti : triggers) {
        ColliderSlot& t = colliders[ti];
        if (!t.fixture || !t.fixture->GetBody()->IsEnabled()) continue;
        const bool far = bodies[t.body].far;
        scratch.clear();
        finder.self = ti;
        finder.trigger = &t;
        finder.shape = t.fixture->GetShape();
        finder.xf = PoseOf(bodies[t.body]);
        finder.boxed = t.axisBox && Unturned(finder.xf);
        if (finder.boxed) CoreCorners(*finder.shape, finder.xf, finder.lo, finder.hi);
        b2AABB box;
        finder.shape->ComputeAABB(&box, finder.xf, 0);
        const auto touches = [&box](const SweepEntry& e) {
            return e.loX <= box.upperBound.x && e.hiX >= box.lowerBound.x && e.loY <= box.upperBound.y &&
                   e.hiY >= box.lowerBound.y;
        };
        if (!far) {
            for (const SweepEntry& e : wide)
                if (touches(e)) finder.Report(e.collider, e.fixture);
            // Nothing narrow that starts left of this can reach the box.
            auto e = std::lower_bound(sweep.begin(), sweep.end(), box.lowerBound.x - widestNarrow,
                                      [](const SweepEntry& entry, float x) { return entry.loX < x; });
            for (; e != sweep.end() && e->loX <= box.upperBound.x; ++e)
                if (touches(*e)) finder.Report(e->collider, e->fixture);
        }
        // What is far is not in the sweep. Its overlaps are followed where it is, so they end when
        // they end; a new one between far colliders begins once one of the two comes near.
        for (std::uint32_t other : t.overlaps)
            if (far || bodies[colliders[other].body].far) finder.Report(other, colliders[other].fixture);
        std::sort(scratch.begin(), scratch.end());

        // Walk the old and new sorted sets together: only in old is an exit, only in new an enter.
        const ColliderId self = IdOf(ti);
        auto& old = t.overlaps;
        std::size_t i = 0, j = 0;
        while (i < old.size() || j < scratch.size()) {
            if (j == scratch.size() || (i < old.size() && old[i] < scratch[j])) {
                events.push_back({ContactKind::Trigger, ContactPhase::Exit, self, IdOf(old[i++])});
            } else if (i == old.size() || scratch[j] < old[i]) {
                events.push_back({ContactKind::Trigger, ContactPhase::Enter, self, IdOf(scratch[j++])});
            } else {
                if (t.hearsTriggerStays || colliders[scratch[j]].hearsTriggerStays)
                    events.push_back({ContactKind::Trigger, ContactPhase::Stay, self, IdOf(scratch[j])});
                ++i, ++j;
            }
        }
        old.swap(scratch);
    }
}

}  // namespace engine
