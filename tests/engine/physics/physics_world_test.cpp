// Bodies on real Box2D: falling, resting, moving, switching simulation off and on.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_world.h"

namespace engine::testing {
namespace {

using PhysicsBodies = PhysicsTestWorld;

// The 4 unit drop takes about 0.9 s, so 250 steps (5 s) leave time to settle. Phases are gathered
// over the whole run because a bounce would show up as an exit followed by a second enter.
TEST_F(PhysicsBodies, FallingBoxComesToRestOnGroundWithOneCollisionEnter) {
    ColliderId ground = Box(BodyType::Static, {0, 0}, {20, 1});
    ColliderId box = Box(BodyType::Dynamic, {0, 5}, {1, 1});
    std::vector<ContactPhase> phases;
    for (int i = 0; i < 250; ++i) {
        auto step = Step();
        auto p = PhasesOf(step, ground, box, ContactKind::Collision);
        phases.insert(phases.end(), p.begin(), p.end());
    }
    const Vec2 at = world.Position(BodyOf(box));
    // Ground top at 0.5, half a box above it; Box2D keeps a skin of a centimetre or two.
    EXPECT_NEAR(at.y, 1.0f, 0.03f);
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(world.Velocity(BodyOf(box)).Length(), 0.0f, 1e-3f);
    // Summary folds the run of stays, so the check does not depend on how many steps the box
    // spends falling or resting.
    EXPECT_EQ(Summary(phases), "enter stay...");
}

TEST_F(PhysicsBodies, GravityScaleAndSimulatedDecideHowFarABodyFalls) {
    struct Case {
        float gravityScale;
        bool simulated;
        float expectedDrop;  // after one second, free fall
    };
    // Box2D integrates velocity first, so 50 steps of 0.02 s fall a little more than g/2.
    const float g = 9.81f, fall = g * kStep * kStep * (50 * 51 / 2);
    // With kStep 0.02 the drop is 9.81 * 0.0004 * 1275 = 5.003, against 4.905 for plain g/2. The
    // gap of about 0.1 is ten times the tolerance below, so the step-wise sum is needed.
    const Case cases[] = {{1, true, fall}, {2, true, 2 * fall}, {0, true, 0}, {1, false, 0}};
    for (const Case& c : cases) {
        // A world per case, because each body starts at the same point and one left over from an
        // earlier case would be in the way.
        PhysicsWorld w;
        BodyDef bd;
        bd.type = BodyType::Dynamic;
        bd.position = {0, 100};
        bd.gravityScale = c.gravityScale;
        bd.simulated = c.simulated;
        BodyId b = w.CreateBody(bd);
        w.CreateCollider(b, {});
        for (int i = 0; i < 50; ++i) w.Step(kStep);
        EXPECT_NEAR(100 - w.Position(b).y, c.expectedDrop, 1e-2f)
            << "gravity scale " << c.gravityScale << " simulated " << c.simulated;
    }
}

// From (1, 1) the three targets are about 0.94, 3.6 and 39 m away, so the first is inside the 2 m
// limit and the other two are beyond it. The outcome must be the same for both ways of getting
// there and for each body type.
TEST_F(PhysicsBodies, MovePositionArrivesThroughTheNextStepAndKeepsTheVelocity) {
    // Box2D lets nothing travel more than 2 m in one step; a longer move is a placement.
    for (Vec2 target : {Vec2(1.5f, 0.2f), Vec2(3, -2), Vec2(40, 1)}) {
        for (BodyType type : {BodyType::Static, BodyType::Kinematic, BodyType::Dynamic}) {
            SCOPED_TRACE("type " + std::to_string(int(type)) + " to x " + std::to_string(target.x));
            PhysicsWorld w;
            BodyDef bd;
            bd.type = type;
            bd.position = {1, 1};
            BodyId b = w.CreateBody(bd);
            w.CreateCollider(b, {});
            // Gravity would add speed during the step and break the exact zero velocity expected
            // below.
            if (type == BodyType::Dynamic) w.SetGravityScale(b, 0);
            w.MovePosition(b, target);
            EXPECT_EQ(w.Position(b), Vec2(1, 1)) << "a move waits for the step";
            w.Step(kStep);
            EXPECT_NEAR(w.Position(b).x, target.x, 1e-4f);
            EXPECT_NEAR(w.Position(b).y, target.y, 1e-4f);
            // Whatever speed carried the body to the target must not be left on it, or the second
            // step would take it further.
            EXPECT_EQ(w.Velocity(b), Vec2(0, 0));
            w.Step(kStep);
            EXPECT_NEAR(w.Position(b).x, target.x, 1e-4f) << "nothing carries on after the move";
        }
    }
}

// The move is 1.8 m, below the 2 m limit, so it is travelled rather than placed. The wall's near
// face is at 0.9 and the box is half a unit wide on each side, so it should stop near x = 0.4. The
// limit of 0.5 leaves room for the contact skin.
TEST_F(PhysicsBodies, MovePositionCollidesOnTheWay) {
    Box(BodyType::Static, {1, 0}, {0.2f, 4});  // a wall between the box and its target
    ColliderId box = Box(BodyType::Dynamic, {0, 0}, {1, 1});
    world.SetGravityScale(BodyOf(box), 0);
    world.MovePosition(BodyOf(box), {1.8f, 0});
    world.Step(kStep);
    EXPECT_LT(world.Position(BodyOf(box)).x, 0.5f);
}

// Left in, the body's own speed would shift it by 3 * 0.02 = 0.06 in the step and gravity by about
// 0.004. Both are far above the 1e-4 tolerance, so neither may act on the move.
TEST_F(PhysicsBodies, MovePositionOfAFallingBodyLandsOnTheTargetDespiteGravity) {
    ColliderId box = Box(BodyType::Dynamic, {0, 10}, {1, 1});
    world.SetVelocity(BodyOf(box), {0, -3});
    world.MovePosition(BodyOf(box), {1, 10});
    world.Step(kStep);
    EXPECT_NEAR(world.Position(BodyOf(box)).x, 1, 1e-4f);
    EXPECT_NEAR(world.Position(BodyOf(box)).y, 10, 1e-4f);
    // One step of gravity would add about 0.2 to the speed, so this also shows that the step used
    // for the move adds none.
    EXPECT_NEAR(world.Velocity(BodyOf(box)).y, -3, 1e-4f) << "its own velocity is back after the move";
}

// Force goes through the step: 50 * 0.02 s on mass 1 gives a speed of 1. An impulse of 2 on the
// same mass gives a speed of 2 and is read back without a step in between.
TEST_F(PhysicsBodies, ForceActsForOneStepAndImpulseAtOnce) {
    ColliderId box = Box(BodyType::Dynamic, {0, 0}, {1, 1});  // density 1: mass 1
    world.SetGravityScale(BodyOf(box), 0);
    ASSERT_NEAR(world.Mass(BodyOf(box)), 1.0f, 1e-5f);
    world.ApplyForce(BodyOf(box), {0, 50});
    world.Step(kStep);
    EXPECT_NEAR(world.Velocity(BodyOf(box)).y, 50 * kStep, 1e-4f);
    world.Step(kStep);
    EXPECT_NEAR(world.Velocity(BodyOf(box)).y, 50 * kStep, 1e-4f) << "the force is cleared after its step";
    world.ApplyImpulse(BodyOf(box), {2, 0});
    EXPECT_NEAR(world.Velocity(BodyOf(box)).x, 2, 1e-5f);
}

TEST_F(PhysicsBodies, FixedRotationKeepsABoxUprightWhenItLandsOnAnEdge) {
    Box(BodyType::Static, {0, 0}, {20, 1});
    // This box spans x -0.9 to 0.1 and the post -0.1 to 0.1, so only its right edge is held up
    // while its centre is free, and it tips. The upright box and its post repeat the same offset 6
    // units to the right.
    ColliderId tumbling = Box(BodyType::Dynamic, {-0.4f, 3}, {1, 1});
    ColliderId upright = Box(BodyType::Dynamic, {5.6f, 3}, {1, 1});
    Box(BodyType::Static, {0, 1.5f}, {0.2f, 1});  // a post under the tumbling box's corner
    Box(BodyType::Static, {6, 1.5f}, {0.2f, 1});
    world.SetFixedRotation(BodyOf(upright), true);
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_GT(std::fabs(world.AngleDegrees(BodyOf(tumbling))), 5.0f);
    EXPECT_EQ(world.AngleDegrees(BodyOf(upright)), 0.0f);
}

TEST_F(PhysicsBodies, LayersThatDoNotCollideLetABoxFallThrough) {
    world.SetLayerName(8, "TestGround");
    world.SetLayerName(9, "TestGhost");
    Box(BodyType::Static, {0, 0}, {20, 1}, false, 8);
    ColliderId solid = Box(BodyType::Dynamic, {-3, 3}, {1, 1}, false, 0);
    ColliderId ghost = Box(BodyType::Dynamic, {3, 3}, {1, 1}, false, 9);
    // Set after the bodies exist but before the first step, so the colliders already made have to
    // obey the new matrix.
    world.SetLayersCollide(8, 9, false);
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_GT(world.Position(BodyOf(solid)).y, 0.9f);
    // Two seconds of free fall from 3 end near -17, while a box held by the ground would rest at
    // about 1.
    EXPECT_LT(world.Position(BodyOf(ghost)).y, -5.0f);
    EXPECT_EQ(world.LayerFromName("TestGhost"), 9);
    // An unknown name adds no bit and does not spoil the others: 256 | 512 = 768.
    EXPECT_EQ(world.MaskFromNames({"TestGround", "TestGhost", "NoSuchLayer"}), (1u << 8) | (1u << 9));
}

TEST_F(PhysicsBodies, StaleHandlesAreRefusedAfterDestruction) {
    ColliderId first = Box(BodyType::Dynamic, {0, 0}, {1, 1});
    BodyId body = BodyOf(first);
    world.DestroyBody(body);
    EXPECT_FALSE(world.IsAlive(body));
    EXPECT_FALSE(world.IsAlive(first));
    // The slot index is used again, yet the handles must compare unequal. That difference is what
    // lets calls with the old handle be ignored instead of reaching the new body.
    ColliderId second = Box(BodyType::Dynamic, {4, 0}, {1, 1});  // takes the freed slots
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    world.SetTransform(body, {100, 100}, 0);  // must not move the newcomer
    world.SetColliderEnabled(first, false);
    EXPECT_EQ(world.Position(BodyOf(second)), Vec2(4, 0));
    EXPECT_TRUE(world.ColliderEnabled(second));
    EXPECT_EQ(world.UserData(first), nullptr);
}

// A zero or negative size has no usable area, and a dynamic body needs mass to fall. Hence the
// checks for a finite position, a positive mass and a drop, which is about 0.2 after ten steps.
TEST_F(PhysicsBodies, DegenerateSizesStillMakeAWorkingBody) {
    ColliderId flat = Box(BodyType::Dynamic, {0, 5}, {0, -2});
    ColliderId dot = Circle(BodyType::Dynamic, {3, 5}, 0);
    for (int i = 0; i < 10; ++i) world.Step(kStep);
    for (ColliderId c : {flat, dot}) {
        const Vec2 p = world.Position(BodyOf(c));
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LT(p.y, 5.0f);
        EXPECT_GT(world.Mass(BodyOf(c)), 0.0f);
    }
}

}  // namespace
}  // namespace engine::testing
