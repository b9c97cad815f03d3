// The trigger pass's direct test of unturned boxes against Box2D's own overlap test, skin included:
// wherever the direct test decides, it says what Box2D says; it declines only at the threshold.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/physics/axis_box_overlap.h"
#include "tests/engine/physics/physics_test_world.h"

namespace engine::testing {
namespace {

struct Box {
    Vec2 center;  // of the body; the shape sits on it unturned
    Vec2 half;
    Vec2 offset;  // of the shape on its body
};

struct Placed {
    b2PolygonShape shape;
    b2Transform xf;
    Vec2 lo, hi;  // core corners in world space, as the trigger pass reads them
};

Placed Place(const Box& box) {
    Placed p;
    p.shape.SetAsBox(box.half.x, box.half.y, {box.offset.x, box.offset.y}, 0);
    p.xf.Set({box.center.x, box.center.y}, 0);
    b2Vec2 lo = p.shape.m_vertices[0] + p.xf.p, hi = lo;
    for (int i = 1; i < p.shape.m_count; ++i) {
        lo = b2Min(lo, p.shape.m_vertices[i] + p.xf.p);
        hi = b2Max(hi, p.shape.m_vertices[i] + p.xf.p);
    }
    p.lo = {lo.x, lo.y};
    p.hi = {hi.x, hi.y};
    return p;
}

// What the direct test says, and whether Box2D agrees; the case's name goes into the failure.
void ExpectAgrees(const std::string& name, const Box& a, const Box& b, bool mustDecide) {
    const Placed pa = Place(a), pb = Place(b);
    const bool box2d = b2TestOverlap(&pa.shape, 0, &pb.shape, 0, pa.xf, pb.xf);
    const BoxOverlap direct = AxisBoxesOverlap(pa.lo, pa.hi, pb.lo, pb.hi, pa.shape.m_radius + pb.shape.m_radius);
    if (direct == BoxOverlap::TooCloseToCall) {
        EXPECT_FALSE(mustDecide) << name << ": left to Box2D, which says " << box2d;
        return;
    }
    EXPECT_EQ(direct == BoxOverlap::Overlapping, box2d) << name;
}

// Box2D's skin: each box keeps b2_polygonRadius around its core, so cores 0.02 apart still touch.
constexpr float kSkins = 2 * b2_polygonRadius;

TEST(AxisBoxOverlap, AgreesWithBox2DOnATableOfPairs) {
    struct Case {
        const char* name;
        Box a, b;
        bool mustDecide;
    };
    const Vec2 unit{0.5f, 0.5f};
    const Case cases[] = {
        {"deep overlap", {{0, 0}, unit, {}}, {{0.3f, 0.2f}, unit, {}}, true},
        {"one inside the other", {{0, 0}, {2, 2}, {}}, {{0.5f, -0.5f}, {0.1f, 0.1f}, {}}, true},
        {"same box", {{3, 4}, unit, {}}, {{3, 4}, unit, {}}, true},
        {"edges touching", {{0, 0}, unit, {}}, {{1, 0}, unit, {}}, true},
        {"gap inside the skins", {{0, 0}, unit, {}}, {{1.015f, 0}, unit, {}}, true},
        {"gap just past the skins", {{0, 0}, unit, {}}, {{1.025f, 0}, unit, {}}, true},
        {"gap at the skins", {{0, 0}, unit, {}}, {{1 + kSkins, 0}, unit, {}}, false},
        {"above, inside the skins", {{0, 0}, unit, {}}, {{0.2f, 1.012f}, unit, {}}, true},
        {"below, past the skins", {{0, 0}, unit, {}}, {{-0.2f, -1.03f}, unit, {}}, true},
        {"corner gap inside the skins", {{0, 0}, unit, {}}, {{1.013f, 1.013f}, unit, {}}, true},
        {"corner gap past the skins (each axis inside)", {{0, 0}, unit, {}}, {{1.016f, 1.016f}, unit, {}}, true},
        {"far apart", {{0, 0}, unit, {}}, {{40, -7}, unit, {}}, true},
        {"shape offsets carry the boxes apart", {{0, 0}, unit, {0.5f, 0}}, {{1.5f, 0}, unit, {0.52f, 0}}, true},
        {"shape offsets bring them together", {{0, 0}, unit, {1, 0}}, {{3, 0}, unit, {-1, 0}}, true},
        {"a platform on a row trigger", {{-2.2f, -2}, {8.1f, 0.35f}, {8.1f, -0.25f}}, {{4.7f, -2}, {1.25f, 0.25f}, {1.25f, -0.25f}}, true},
        {"parked platforms side by side", {{200, 200}, {1.25f, 0.25f}, {1.25f, -0.25f}}, {{208, 200}, {1.75f, 0.25f}, {1.75f, -0.25f}}, true},
        {"thin boxes", {{0, 0}, {0.0005f, 0.0005f}, {}}, {{0.02f, 0}, {0.0005f, 0.0005f}, {}}, true},
        {"far from the origin, touching", {{5000, -3000}, unit, {}}, {{5001.01f, -3000}, unit, {}}, true},
        {"far from the origin, apart", {{5000, -3000}, unit, {}}, {{5001.2f, -3000}, unit, {}}, true},
    };
    for (const Case& c : cases) {
        ExpectAgrees(c.name, c.a, c.b, c.mustDecide);
        ExpectAgrees(std::string(c.name) + " (swapped)", c.b, c.a, c.mustDecide);
    }
}

// Closing in on the threshold from both sides, along an axis and across a corner, near the origin
// and where floats are coarse: never a different answer, and a decision a millimetre off it.
TEST(AxisBoxOverlap, AgreesWithBox2DAcrossTheThreshold) {
    const Vec2 half{0.75f, 0.25f};
    for (float base : {0.0f, 13.7f, 250.0f, 4096.5f}) {
        for (int step = -200; step <= 200; ++step) {
            const float gap = kSkins + step * 1e-5f;
            const bool mustDecide = (step <= -100 || step >= 100) && base < 1000;
            const Box a{{base, base * 0.5f}, half, {}};
            ExpectAgrees("axis gap " + std::to_string(gap) + " at " + std::to_string(base), a,
                         {{base + 2 * half.x + gap, base * 0.5f + 0.1f}, half, {}}, mustDecide);
            const float diagonal = gap * 0.70710678f;
            ExpectAgrees("corner gap " + std::to_string(gap) + " at " + std::to_string(base), a,
                         {{base + 2 * half.x + diagonal, base * 0.5f + 2 * half.y + diagonal}, half, {}}, mustDecide);
        }
    }
}

// Only boxes unturned in the world take the direct test: a turned one goes to Box2D, which knows
// that the core rectangle around a diamond is not the diamond.
TEST_F(PhysicsTestWorld, TurnedBoxesAreTestedAsTheShapesTheyAre) {
    ColliderId trigger = Box(BodyType::Static, {0, 0}, {1, 1}, true);
    // A unit square turned 45 degrees reaches 0.707 from its centre along the axes but only 0.5
    // along the diagonals: placed off the trigger's corner, its bounding square overlaps and it does not.
    BodyDef bd;
    bd.position = {1.1f, 1.1f};
    bd.angleDegrees = 45;
    ColliderDef cd;
    ColliderId turnedBody = world.CreateCollider(world.CreateBody(bd), cd);
    bd.angleDegrees = 0;
    bd.position = {-1.1f, 1.1f};
    cd.angleDegrees = 45;
    ColliderId turnedShape = world.CreateCollider(world.CreateBody(bd), cd);
    // And one a turned box does touch, to show the pass sees them at all.
    bd.position = {1.0f, 0};
    ColliderId touching = world.CreateCollider(world.CreateBody(bd), cd);
    const auto events = Step();
    EXPECT_EQ(Describe(PhasesOf(events, trigger, turnedBody, ContactKind::Trigger)), "");
    EXPECT_EQ(Describe(PhasesOf(events, trigger, turnedShape, ContactKind::Trigger)), "");
    EXPECT_EQ(Describe(PhasesOf(events, trigger, touching, ContactKind::Trigger)), "enter");
}

}  // namespace
}  // namespace engine::testing
