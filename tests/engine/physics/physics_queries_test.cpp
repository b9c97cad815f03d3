// Circle overlaps, point tests and line casts on layer masks, and a static collider that the world
// moves by its transform every step.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_world.h"

namespace engine::testing {
namespace {

// Three static boxes stand in a column at x 0 with empty space between them, built anew for each
// test. Ground and zone share a layer and differ only in being solid or a trigger, so tests can
// separate filtering by mask from filtering by trigger.
class PhysicsQueries : public PhysicsTestWorld {
public:
    static constexpr int kGround = 10, kHazard = 11;
    ColliderId ground, hazard, zone;
    void SetUp() override {
        ground = Box(BodyType::Static, {0, 0}, {4, 1}, false, kGround);     // spans y -0.5 .. 0.5
        hazard = Box(BodyType::Static, {0, 2}, {1, 1}, false, kHazard);     // spans y 1.5 .. 2.5
        // Spans y 3.5 to 4.5, making it the first thing met by a line cast down from y 6.
        zone = Box(BodyType::Static, {0, 4}, {1, 1}, true, kGround);        // a trigger on the ground layer
    }
    static LayerMask Bit(int layer) { return LayerMask(1) << layer; }
};

TEST_F(PhysicsQueries, OverlapCircleFindsOnlyCollidersOnTheMask) {
    struct Case {
        Vec2 center;
        float radius;
        LayerMask mask;
        bool includeTriggers;
        // A pointer to member names which of the fixture's ids is expected and is resolved through
        // this when the case runs.
        ColliderId PhysicsQueries::*expected;  // null member: nothing
    };
    // The distance from the circle's centre to the box decides. Centre (2.1, 0.6) is about 0.14
    // from the ground's corner (2, 0.5), within the radius 0.2; centre (2.3, 0.8) is about 0.42
    // away and misses. At y 1.4 the circle reaches 1.6, into the hazard's lower edge at 1.5, but
    // ends far above the ground.
    const Case cases[] = {
        {{0, 0.6f}, 0.2f, Bit(kGround), true, &PhysicsQueries::ground},   // feet just above the ground
        {{0, 0.8f}, 0.2f, Bit(kGround), true, nullptr},                     // in the air
        {{0, 1.4f}, 0.2f, Bit(kGround), true, nullptr},                     // touching the hazard only
        {{0, 1.4f}, 0.2f, Bit(kHazard), true, &PhysicsQueries::hazard},
        {{0, 1.4f}, 0.2f, kAllLayers, true, &PhysicsQueries::hazard},
        {{0, 4.0f}, 0.2f, Bit(kGround), true, &PhysicsQueries::zone},
        {{0, 4.0f}, 0.2f, Bit(kGround), false, nullptr},                     // triggers left out
        {{2.1f, 0.6f}, 0.2f, Bit(kGround), true, &PhysicsQueries::ground},   // corner within reach
        {{2.3f, 0.8f}, 0.2f, Bit(kGround), true, nullptr},                   // corner box hit, shape not
    };
    for (const Case& c : cases) {
        // A default ColliderId stands for "nothing found", so hits and misses go through the same
        // comparison.
        ColliderId expected = c.expected ? this->*c.expected : ColliderId{};
        EXPECT_EQ(world.OverlapCircle(c.center, c.radius, c.mask, c.includeTriggers), expected)
            << "circle at " << c.center.x << "," << c.center.y << " mask " << c.mask;
    }
}

TEST_F(PhysicsQueries, OverlapCircleAllReturnsEveryColliderOnce) {
    // Spans x 0 to 1 and overlaps the ground, so the circle touches both. Both lists are sorted
    // below because the order of the results is not under test.
    ColliderId second = Box(BodyType::Static, {0.5f, 0}, {1, 1}, false, kGround);
    auto found = world.OverlapCircleAll({0, 0.6f}, 0.2f, Bit(kGround));
    std::sort(found.begin(), found.end());
    std::vector<ColliderId> expected{ground, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(PhysicsQueries, DisabledAndUnsimulatedCollidersAreNotFound) {
    world.SetColliderEnabled(ground, false);
    EXPECT_FALSE(world.OverlapCircle({0, 0}, 0.2f, kAllLayers));
    world.SetColliderEnabled(ground, true);
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.2f, kAllLayers), ground);
    // Switches off the body, not the collider. Point tests and line casts must skip it as well;
    // this line would otherwise enter the ground at y -0.5.
    world.SetSimulated(BodyOf(ground), false);
    EXPECT_FALSE(world.OverlapPoint({0, 0}, kAllLayers));
    RaycastHit hit;
    EXPECT_FALSE(world.Linecast({0, -3}, {0, 0}, Bit(kGround), hit));
}

TEST_F(PhysicsQueries, LinecastKeepsTheClosestHitOnTheMask) {
    struct Case {
        Vec2 from, to;
        LayerMask mask;
        bool includeTriggers;
        ColliderId PhysicsQueries::*expected;
        float hitY, normalY;
    };
    // A line from above meets a box's top with normal 1, one from below its bottom with normal -1.
    // From y 6 to the zone's top at 4.5 the distance is 1.5. Leaving out triggers exposes the
    // hazard's top at 2.5, and leaving out its layer the ground's at 0.5.
    const Case cases[] = {
        {{0, 6}, {0, -3}, kAllLayers, true, &PhysicsQueries::zone, 4.5f, 1},
        {{0, 6}, {0, -3}, kAllLayers, false, &PhysicsQueries::hazard, 2.5f, 1},
        {{0, 6}, {0, -3}, Bit(kGround), false, &PhysicsQueries::ground, 0.5f, 1},  // through the hazard
        {{0, -3}, {0, 6}, kAllLayers, true, &PhysicsQueries::ground, -0.5f, -1},
        {{0, 6}, {0, 3}, Bit(kHazard), true, nullptr, 0, 0},                        // stops short
        {{0, 1}, {0, 1}, kAllLayers, true, nullptr, 0, 0},                          // no length
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = world.Linecast(c.from, c.to, c.mask, hit, c.includeTriggers);
        SCOPED_TRACE("from y " + std::to_string(c.from.y) + " to y " + std::to_string(c.to.y));
        ASSERT_EQ(any, c.expected != nullptr);
        // Without a hit there is no result to compare, and c.expected is null and must not be
        // followed.
        if (!any) continue;
        EXPECT_EQ(hit.collider, this->*c.expected);
        EXPECT_NEAR(hit.point.y, c.hitY, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normalY, 1e-4f);
        EXPECT_NEAR(hit.distance, std::fabs(c.from.y - c.hitY), 1e-4f);
    }
    RaycastHit hit;
    // The direction's length must not stretch the ray. A distance of 2 ends at y 4, past the
    // zone's top at 4.5, and 1 ends at y 5, short of it. Taken unnormalized, -5 would carry the
    // second ray to y 1 and hit.
    ASSERT_TRUE(world.Raycast({0, 6}, {0, -5}, 2.0f, kAllLayers, hit));
    EXPECT_EQ(hit.collider, zone);
    EXPECT_FALSE(world.Raycast({0, 6}, {0, -5}, 1.0f, kAllLayers, hit));
}

TEST_F(PhysicsQueries, OverlapPointPicksTheColliderUnderIt) {
    EXPECT_EQ(world.OverlapPoint({0.3f, 2.2f}, kAllLayers), hazard);
    // The hazard's right edge is at x 0.5, so this point misses by 0.1.
    EXPECT_FALSE(world.OverlapPoint({0.6f, 2.2f}, kAllLayers));
    EXPECT_FALSE(world.OverlapPoint({0.3f, 2.2f}, Bit(kGround)));
}

// The scrolling world moves static colliders by their transforms 50 times a second; queries and
// triggers must find them where they are now, not where Box2D had them.
TEST_F(PhysicsQueries, StaticColliderMovedEveryStepIsFoundWhereItIs) {
    ColliderId platform = Box(BodyType::Static, {20, 10}, {1, 0.5f}, false, kGround);
    // A trigger on the platform's own layer and in its path. The queries below pass false for
    // triggers, or this box could answer in the platform's place while the two overlap.
    ColliderId reuser = Box(BodyType::Static, {0, 10}, {1, 1}, true, kGround);
    const float speed = 5;  // units per second
    bool entered = false;
    for (int i = 1; i <= 250; ++i) {
        // At 50 steps a second this is 0.1 per step, so 250 steps take the platform from x 20 to x
        // -5, right through the reuser at 0.
        const float x = 20 - speed * kStep * i;
        world.SetTransform(BodyOf(platform), {x, 10}, 0);
        RaycastHit hit;
        // Asked after SetTransform but before Step, so the world has to bring the moved collider
        // up to date for the query itself.
        ASSERT_TRUE(world.Linecast({x, 12}, {x, 8}, Bit(kGround), hit, false)) << "step " << i;
        EXPECT_EQ(hit.collider, platform);
        EXPECT_FALSE(world.Linecast({x + 0.6f, 12}, {x + 0.6f, 8}, Bit(kGround), hit, false))
            << "hit behind the platform at step " << i;
        // The platform's top is at 10.25 and the circle reaches down to 10.2, an overlap of only
        // 0.05.
        EXPECT_EQ(world.OverlapCircle({x, 10.4f}, 0.2f, Bit(kGround), false), platform);
        auto events = Step();
        auto phases = PhasesOf(events, reuser, platform, ContactKind::Trigger);
        if (!phases.empty() && phases[0] == ContactPhase::Enter) {
            // The crossing must give a single enter; a moved static collider treated as new at
            // each step would enter again.
            EXPECT_FALSE(entered);
            entered = true;
            // Two boxes of half width 0.5 touch at a distance of 1. The extra 0.02 is the skin
            // Box2D keeps around both.
            EXPECT_LE(std::fabs(x), 1.02f) << "entered the reuser where it stands";
        }
    }
    EXPECT_TRUE(entered);
}

}  // namespace
}  // namespace engine::testing
