// Far bodies: a world with a near region must play exactly as one without, the scrolled course
// left out of Box2D's broadphase while it is far. Two worlds are built alike and moved alike; one
// has a near region around the heroine's box.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "tests/engine/physics/physics_test_world.h"

namespace engine::testing {
namespace {

// Every proxy's broadphase box, by the collider it belongs to.
std::map<std::uint32_t, b2AABB> TreeBoxes(const PhysicsWorld& world) {
    struct Lister {
        const b2BroadPhase* bp;
        std::map<std::uint32_t, b2AABB> boxes;
        bool QueryCallback(int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(bp->GetUserData(proxyId));
            boxes[static_cast<std::uint32_t>(proxy->fixture->GetUserData().pointer)] = bp->GetFatAABB(proxyId);
            return true;
        }
    };
    const b2BroadPhase& bp = world.Box2DWorld().GetContactManager().m_broadPhase;
    Lister lister{&bp, {}};
    b2AABB all;
    all.lowerBound = {-1e9f, -1e9f};
    all.upperBound = {1e9f, 1e9f};
    bp.Query(&lister, all);
    return lister.boxes;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A course of platforms, flakes (triggers) and one wide trigger along it, scrolled under a box
// that lands, runs and jumps; both worlds get the same calls.
struct ScrolledCourse {
    PhysicsWorld world;
    BodyId heroine;
    ColliderId heroineCollider;
    std::vector<BodyId> course;
    std::vector<Vec2> at;

    explicit ScrolledCourse(bool withNearRegion) {
        BodyDef hd;
        hd.type = BodyType::Dynamic;
        hd.position = {0, 1};
        hd.fixedRotation = true;
        heroine = world.CreateBody(hd);
        ColliderDef hc;
        hc.size = {0.6f, 1.0f};
        heroineCollider = world.CreateCollider(heroine, hc);
        for (int i = 0; i < 120; ++i) {
            // Platforms edge to edge with a gap now and then, at two heights; a flake above each fourth.
            const float x = -6 + i * 2.0f + (i % 7 == 3 ? 0.7f : 0.0f);
            AddStatic({x, (i / 9) % 2 ? -0.5f : -1.0f}, {2.0f, 0.5f}, false);
            if (i % 4 == 1) AddStatic({x + 0.3f, 0.8f}, {0.5f, 0.5f}, true);
        }
        AddStatic({100, -3}, {400, 1}, true);  // along the whole course, like a kill zone
        if (withNearRegion) world.SetNearRegion({{-8, 8}});
    }
    void AddStatic(Vec2 p, Vec2 size, bool trigger) {
        BodyDef bd;
        bd.position = p;
        const BodyId b = world.CreateBody(bd);
        world.SetMayBeFar(b, true);
        ColliderDef cd;
        cd.size = size;
        cd.isTrigger = trigger;
        world.CreateCollider(b, cd);
        course.push_back(b);
        at.push_back(p);
    }
    // One step of play: the course scrolls (faster and slower, a shift back now and then as a
    // respawn does), the heroine runs against it and jumps when told.
    std::vector<ContactEvent> Step(int step) {
        const float speed = 4.0f + 3.0f * std::sin(step * 0.05f);
        const bool shiftBack = step % 400 == 399;
        for (std::size_t i = 0; i < course.size(); ++i) {
            if (shiftBack) at[i].x += 37.5f;
            else at[i].x -= speed * kStep;
            world.SetTransform(course[i], at[i], 0);
        }
        Vec2 v = world.Velocity(heroine);
        v.x = 1.5f * -world.Position(heroine).x;  // holds her near x = 0
        if (step % 45 == 0 && std::fabs(v.y) < 0.01f) v.y = 5;  // jumps from where she stands
        world.SetVelocity(heroine, v);
        world.Step(kStep);
        return world.DrainEvents();
    }
};

TEST(FarBodies, AScrolledCoursePlaysBitForBitAsWithoutANearRegionAndRejoinsWithTheSameBroadphaseBoxes) {
    ScrolledCourse plain(false), withFar(true);
    std::size_t mostFar = 0;
    int landings = 0;
    for (int step = 0; step < 1600; ++step) {
        const std::vector<ContactEvent> a = plain.Step(step);
        const std::vector<ContactEvent> b = withFar.Step(step);
        mostFar = std::max(mostFar, withFar.world.FarBodyCount());
        const Vec2 pa = plain.world.Position(plain.heroine), pb = withFar.world.Position(withFar.heroine);
        const Vec2 va = plain.world.Velocity(plain.heroine), vb = withFar.world.Velocity(withFar.heroine);
        ASSERT_TRUE(SameBits(pa.x, pb.x) && SameBits(pa.y, pb.y) && SameBits(va.x, vb.x) && SameBits(va.y, vb.y))
            << "step " << step << ": (" << pa.x << ", " << pa.y << ") against (" << pb.x << ", " << pb.y << ")";
        // Whatever touches the heroine is told alike. Two contacts that begin in one step may be
        // told in either order: Box2D makes them in the order its tree finds them, and the far
        // bodies left out of the tree shape it otherwise.
        std::vector<std::tuple<int, int, std::uint32_t, std::uint32_t>> hers[2];
        for (int w = 0; w < 2; ++w) {
            for (const ContactEvent& e : w ? b : a)
                if (e.a == plain.heroineCollider || e.b == plain.heroineCollider)
                    hers[w].emplace_back(int(e.kind), int(e.phase), e.a.index, e.b.index);
            std::sort(hers[w].begin(), hers[w].end());
        }
        ASSERT_EQ(hers[0], hers[1]) << "step " << step;
        for (const auto& [kind, phase, ea, eb] : hers[0])
            landings += kind == int(ContactKind::Collision) && phase == int(ContactPhase::Enter);
        // Every body near has the broadphase box it would have had.
        if (step % 50 != 0) continue;
        const auto boxesA = TreeBoxes(plain.world), boxesB = TreeBoxes(withFar.world);
        for (std::size_t i = 0; i < withFar.course.size(); ++i) {
            const Vec2 p = withFar.world.Position(withFar.course[i]);
            ASSERT_TRUE(SameBits(p.x, plain.world.Position(plain.course[i]).x)) << "body " << i;
            if (withFar.world.IsFar(withFar.course[i])) continue;
            const std::uint32_t ci = i + 1;  // collider slots in the order made; the heroine's is 0
            const b2AABB& ba = boxesA.at(ci);
            const b2AABB& bb = boxesB.at(ci);
            ASSERT_TRUE(ba.lowerBound == bb.lowerBound && ba.upperBound == bb.upperBound)
                << "step " << step << ", body " << i << " at x " << p.x;
        }
    }
    EXPECT_GT(mostFar, 130u) << "the course should be far but for a few bodies";
    EXPECT_GT(landings, 20) << "she should have met many platforms";
}

struct FarQueries : PhysicsTestWorld {
    ColliderId post = Box(BodyType::Static, {50, 0}, {1, 2});
    BodyId body = BodyOf(post);
    void SetUp() override {
        world.SetMayBeFar(body, true);
        world.SetNearRegion({{-10, 10}});
        world.SetTransform(body, {40, 0}, 0);
        world.SetTransform(body, {30, 0}, 0);
        ASSERT_EQ(world.FarBodyCount(), 1u);
    }
};

TEST_F(FarQueries, AFarBodyIsFoundAndReadWhereItIsNotWhereBox2DWasLeft) {
    EXPECT_EQ(world.Position(body).x, 30);
    const Rect r = world.Bounds(post);
    EXPECT_NEAR(r.x, 29.5f, 0.011f);  // Box2D's skin around polygons included
    EXPECT_TRUE(world.ContainsPoint(post, {30, 0.5f}));
    EXPECT_FALSE(world.ContainsPoint(post, {40, 0.5f}));
    EXPECT_EQ(world.OverlapPoint({40, 0}, kAllLayers), ColliderId{});
    EXPECT_EQ(world.OverlapPoint({30, 0}, kAllLayers), post);
    RaycastHit hit;
    ASSERT_TRUE(world.Linecast({25, 0}, {35, 0}, kAllLayers, hit));
    EXPECT_EQ(hit.collider, post);
    EXPECT_FLOAT_EQ(hit.point.x, 29.5f);
}

TEST_F(FarQueries, AFarBodyComesNearWhenItEntersTheRegionOrTheRegionReachesIt) {
    world.SetTransform(body, {9.9f, 0}, 0);
    EXPECT_EQ(world.FarBodyCount(), 0u) << "its box reaches into the region";
    world.SetTransform(body, {30, 0}, 0);
    world.SetTransform(body, {31, 0}, 0);
    ASSERT_EQ(world.FarBodyCount(), 1u);
    world.SetNearRegion({{-10, 10}, {28, 30.6f}});
    EXPECT_EQ(world.FarBodyCount(), 0u);
    world.SetTransform(body, {40, 0}, 0);
    world.SetTransform(body, {41, 0}, 0);
    ASSERT_EQ(world.FarBodyCount(), 1u);
    world.SetMayBeFar(body, false);
    EXPECT_EQ(world.FarBodyCount(), 0u);
    world.SetTransform(body, {32, 0}, 0);
    world.SetTransform(body, {33, 0}, 0);
    EXPECT_EQ(world.FarBodyCount(), 0u) << "only what may be far is";
    world.SetMayBeFar(body, true);
    world.ClearNearRegion();
    world.SetTransform(body, {80, 0}, 0);
    EXPECT_EQ(world.FarBodyCount(), 0u) << "without a region nothing is far";
}

TEST_F(PhysicsTestWorld, AFarTriggerFollowsItsOverlapsButBeginsNewOnesOnlyWhenNear) {
    const ColliderId flake = Box(BodyType::Static, {30, 0}, {1, 1}, true);
    const ColliderId ledge = Box(BodyType::Static, {30, -0.5f}, {3, 0.5f});
    ASSERT_EQ(Summary(PhasesOf(Step(), flake, ledge, ContactKind::Trigger)), "enter");
    world.SetMayBeFar(BodyOf(flake), true);
    world.SetMayBeFar(BodyOf(ledge), true);
    world.SetNearRegion({{-10, 10}});
    const auto move = [&](ColliderId c, float x, float y) {
        world.SetTransform(BodyOf(c), {x + 1, y}, 0);  // the first move away leaves Box2D's box behind
        world.SetTransform(BodyOf(c), {x, y}, 0);
    };
    move(flake, 31, 0);
    move(ledge, 30, -0.5f);
    ASSERT_EQ(world.FarBodyCount(), 2u);
    EXPECT_EQ(Summary(PhasesOf(Step(), flake, ledge, ContactKind::Trigger)), "stay") << "still overlapping";
    move(flake, 40, 0);
    EXPECT_EQ(Summary(PhasesOf(Step(), flake, ledge, ContactKind::Trigger)), "exit") << "followed where they are";
    move(ledge, 40, -0.5f);
    EXPECT_EQ(Summary(PhasesOf(Step(), flake, ledge, ContactKind::Trigger)), "") << "both far: not yet";
    world.SetNearRegion({{-10, 10}, {35, 45}});
    EXPECT_EQ(Summary(PhasesOf(Step(), flake, ledge, ContactKind::Trigger)), "enter");
}

}  // namespace
}  // namespace engine::testing
