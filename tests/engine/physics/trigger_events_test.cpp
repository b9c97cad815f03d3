// The trigger pass: overlaps found whatever the body types, enter / stay / exit per pair, and a
// fresh start whenever a collider comes back.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_world.h"

namespace engine::testing {
namespace {

using Triggers = PhysicsTestWorld;

// How the mover gets across the trigger.
enum class Motion { Transform, Velocity };

// One row of the crossing table. The trigger body stands still in each row; only the mover's body
// is set in motion.
struct CrossingCase {
    // Becomes the test name's suffix through the lambda given to INSTANTIATE_TEST_SUITE_P, so it
    // has to be unique and made of letters, digits and underscores, as gtest demands.
    const char* name;
    BodyType triggerBody;
    BodyType moverBody;
    // With both sides triggers the pair must still be told once a step, not once from each side.
    bool moverIsTrigger;
    // Box2D does not move a static body by velocity, so the rows with a static mover use Transform
    // and the others Velocity.
    Motion motion;
};

// gtest builds a new fixture for each row, so every crossing starts in an empty world.
class TriggerCrossing : public PhysicsTestWorld, public ::testing::WithParamInterface<CrossingCase> {};

// A 1 x 1 mover passes through a 1 x 1 trigger at 0.2 per step (10 m/s). Whatever the body types,
// the pair sees one enter, stays while they overlap, one exit, and nothing after.
TEST_P(TriggerCrossing, EnterStaysExitOnceWhateverTheBodyTypes) {
    const CrossingCase& c = GetParam();
    ColliderId trigger = Box(c.triggerBody, {0, 0}, {1, 1}, true);
    ColliderId mover = Box(c.moverBody, {-3, 0}, {1, 1}, c.moverIsTrigger);
    BodyId moverBody = BodyOf(mover);
    // Gravity would pull a dynamic mover off the line y = 0 before it reached the trigger.
    world.SetGravityScale(moverBody, 0);
    // 10 m/s over a 0.02 s step is 0.2, the same stride the Transform rows take, so one set of
    // expectations serves both.
    if (c.motion == Motion::Velocity) world.SetVelocity(moverBody, {10, 0});

    std::vector<ContactPhase> phases;
    int overlappingSteps = 0;
    // The mover goes from x = -3 to 3. Both boxes are 1 wide, so they overlap while |x| < 1: steps
    // 11 to 19, x = -0.8 to 0.8, which makes 9 overlapping steps.
    for (int i = 1; i <= 30; ++i) {
        if (c.motion == Motion::Transform) world.SetTransform(moverBody, {-3 + 0.2f * i, 0}, 0);
        auto events = Step();
        auto p = PhasesOf(events, trigger, mover, ContactKind::Trigger);
        ASSERT_LE(p.size(), 1u) << "one notification per pair and step, step " << i;
        phases.insert(phases.end(), p.begin(), p.end());
        // The limit is 0.99 rather than 1 because at steps 10 and 20 the edges just meet at x = -1
        // and 1, where float rounding could count them either way.
        if (std::fabs(world.Position(moverBody).x) < 0.99f) ++overlappingSteps;
    }
    // Summary writes "stay..." only for a run of two or more stays, so a pair that dropped out and
    // entered again midway would read differently.
    EXPECT_EQ(Summary(phases), "enter stay... exit") << Describe(phases);
    // The skin Box2D keeps around boxes may add a step at either edge, no more.
    const auto count = static_cast<int>(phases.size()) - 1;  // the exit step does not overlap
    // With 9 overlapping steps, the enter and the stays together may number 9 to 11; the two spare
    // ones are the steps where the edges only meet.
    EXPECT_GE(count, overlappingSteps);
    EXPECT_LE(count, overlappingSteps + 2);
}

// Box2D makes no contact between two bodies when neither is dynamic, so the static and kinematic
// pairings cannot pass on its contacts alone.
INSTANTIATE_TEST_SUITE_P(
    BodyTypes, TriggerCrossing,
    ::testing::Values(CrossingCase{"StaticTriggerStaticCollider", BodyType::Static, BodyType::Static, false, Motion::Transform},
                      CrossingCase{"StaticTriggerKinematic", BodyType::Static, BodyType::Kinematic, false, Motion::Velocity},
                      CrossingCase{"KinematicTriggerStatic", BodyType::Kinematic, BodyType::Static, false, Motion::Transform},
                      CrossingCase{"StaticTriggerDynamic", BodyType::Static, BodyType::Dynamic, false, Motion::Velocity},
                      CrossingCase{"DynamicTriggerKinematic", BodyType::Dynamic, BodyType::Kinematic, false, Motion::Velocity},
                      CrossingCase{"TwoStaticTriggers", BodyType::Static, BodyType::Static, true, Motion::Transform}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, StaticSensorSeesAStaticColliderLyingStillFromTheFirstStep) {
    ColliderId trigger = Box(BodyType::Static, {0, 0}, {2, 2}, true);
    ColliderId platform = Box(BodyType::Static, {0.5f, 0}, {1, 0.5f});
    ColliderId far = Box(BodyType::Static, {5, 0}, {1, 0.5f});
    auto first = Step();
    EXPECT_EQ(Describe(PhasesOf(first, trigger, platform, ContactKind::Trigger)), "enter");
    EXPECT_TRUE(PhasesOf(first, trigger, far, ContactKind::Trigger).empty());
    // Counts events of every kind, so the overlapping pair must not be told as a Collision as
    // well.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].a, trigger) << "the trigger is the first of the pair";
    EXPECT_EQ(Describe(PhasesOf(Step(), trigger, platform, ContactKind::Trigger)), "stay");
}

// The pass looks for candidates by their boxes: a long one reaching in from far away and the thin
// skins Box2D keeps around boxes and circles must be found as Box2D counts them, and nothing more.
TEST_F(Triggers, ATriggerSeesWhatBox2DCountsAsTouchingAndNothingElse) {
    // The trigger covers -0.5 to 0.5 on both axes; the cases below are placed against those edges
    // and corners.
    ColliderId trigger = Box(BodyType::Static, {0, 0}, {1, 1}, true);
    struct Case {
        const char* what;
        ColliderId collider;
        bool seen;
    };
    // The long grounds end at x = 0.4, inside the trigger, and at -0.6, short of it. Box2D's
    // polygon skin is 0.01 a side, 0.02 for two boxes: a gap of 0.015 counts as touching, one of
    // 0.03 does not. The first circle's centre is 0.141 from the corner, within its radius of
    // 0.15; the second's is 0.566 away with a radius of 0.5, although its bounding box overlaps
    // the trigger.
    const Case cases[] = {
        {"a long ground reaching in from far left", Box(BodyType::Static, {-29.6f, 0}, {60, 0.2f}), true},
        {"a long ground ending just short of it", Box(BodyType::Static, {-30.6f, 1}, {60, 0.2f}), false},
        {"a box whose core touches its core", Box(BodyType::Static, {0, 1}, {1, 1}), true},
        {"a box within both skins", Box(BodyType::Static, {1.015f, 0}, {1, 1}), true},
        {"a box just beyond both skins", Box(BodyType::Static, {0, -1.03f}, {1, 1}), false},
        {"a circle touching its corner", Circle(BodyType::Static, {0.6f, -0.6f}, 0.15f), true},
        {"a circle clear of its corner", Circle(BodyType::Static, {-0.9f, 0.9f}, 0.5f), false},
    };
    const auto events = Step();
    for (const Case& c : cases)
        EXPECT_EQ(Describe(PhasesOf(events, trigger, c.collider, ContactKind::Trigger)), c.seen ? "enter" : "")
            << c.what;
}

// What is switched off and on again between two steps, with nothing moving.
struct ToggleCase {
    const char* name;
    // Plain function pointers suffice because the lambdas in the table capture nothing; the world
    // and both colliders are passed in.
    void (*off)(PhysicsWorld&, ColliderId trigger, ColliderId other);
    void (*on)(PhysicsWorld&, ColliderId trigger, ColliderId other);
};

const ToggleCase kToggles[] = {
    {"trigger collider", [](PhysicsWorld& w, ColliderId t, ColliderId) { w.SetColliderEnabled(t, false); },
     [](PhysicsWorld& w, ColliderId t, ColliderId) { w.SetColliderEnabled(t, true); }},
    {"other collider", [](PhysicsWorld& w, ColliderId, ColliderId o) { w.SetColliderEnabled(o, false); },
     [](PhysicsWorld& w, ColliderId, ColliderId o) { w.SetColliderEnabled(o, true); }},
    {"trigger body simulated", [](PhysicsWorld& w, ColliderId t, ColliderId) { w.SetSimulated(w.BodyOf(t), false); },
     [](PhysicsWorld& w, ColliderId t, ColliderId) { w.SetSimulated(w.BodyOf(t), true); }},
    {"other body simulated", [](PhysicsWorld& w, ColliderId, ColliderId o) { w.SetSimulated(w.BodyOf(o), false); },
     [](PhysicsWorld& w, ColliderId, ColliderId o) { w.SetSimulated(w.BodyOf(o), true); }},
};

TEST_F(Triggers, SwitchingOffAndOnReportsTheOverlapAfresh) {
    for (const ToggleCase& toggle : kToggles) {
        // Switching back on at once is the harder case: no step sees the pair apart, yet it must
        // not carry on as a stay.
        for (bool stepWhileOff : {false, true}) {
            SCOPED_TRACE(std::string(toggle.name) + (stepWhileOff ? ", a step while off" : ", back on at once"));
            PhysicsWorld& w = world;
            ColliderId trigger = Box(BodyType::Static, {0, 0}, {2, 2}, true);
            ColliderId other = Box(BodyType::Kinematic, {0, 0}, {1, 1});
            // Uses up the enter, so that the next step shows a settled pair.
            Step();
            ASSERT_EQ(Describe(PhasesOf(Step(), trigger, other, ContactKind::Trigger)), "stay");

            // The events are drained below without a step in between, so the exit has to be queued
            // by the switching call itself.
            toggle.off(w, trigger, other);
            // The pair ends when it is switched off, so the other side hears of it too.
            EXPECT_EQ(Describe(PhasesOf(w.DrainEvents(), trigger, other, ContactKind::Trigger)), "exit");
            if (stepWhileOff) {
                // The exit was already told, and a step while off must not repeat it.
                EXPECT_TRUE(PhasesOf(Step(), trigger, other, ContactKind::Trigger).empty());
            }
            toggle.on(w, trigger, other);
            EXPECT_EQ(Describe(PhasesOf(Step(), trigger, other, ContactKind::Trigger)), "enter");
            EXPECT_EQ(Describe(PhasesOf(Step(), trigger, other, ContactKind::Trigger)), "stay");
            // All rounds share one world and one spot, so bodies left behind would overlap the
            // next round's pair; the drain then drops what the teardown queued.
            w.DestroyBody(w.BodyOf(trigger));
            w.DestroyBody(w.BodyOf(other));
            w.DrainEvents();
        }
    }
}

TEST_F(Triggers, DestroyingEitherSideEndsThePairWithAnExit) {
    for (bool destroyTrigger : {true, false}) {
        ColliderId trigger = Box(BodyType::Static, {0, 0}, {2, 2}, true);
        ColliderId other = Box(BodyType::Static, {0, 0}, {1, 1});
        Step();
        world.DestroyCollider(destroyTrigger ? trigger : other);
        auto events = world.DrainEvents();
        EXPECT_EQ(Describe(PhasesOf(events, trigger, other, ContactKind::Trigger)), "exit");
        // Nothing at all may follow: neither a second exit nor a stay for the collider that is
        // gone.
        EXPECT_TRUE(Step().empty());
        // The survivor has to go too, or it would overlap the pair made in the next round.
        world.DestroyBody(BodyOf(destroyTrigger ? other : trigger));
        world.DrainEvents();
    }
}

TEST_F(Triggers, LayerMatrixDecidesWhatATriggerSees) {
    ColliderId trigger = Box(BodyType::Static, {0, 0}, {2, 2}, true, 3);
    ColliderId sameLayer = Box(BodyType::Static, {0, 0.5f}, {1, 1}, false, 3);
    ColliderId otherLayer = Box(BodyType::Static, {0, -0.5f}, {1, 1}, false, 4);
    // Set before the first step, so the overlapping pair on layers 3 and 4 never begins.
    world.SetLayersCollide(3, 4, false);
    auto first = Step();
    EXPECT_EQ(Describe(PhasesOf(first, trigger, sameLayer, ContactKind::Trigger)), "enter");
    EXPECT_TRUE(PhasesOf(first, trigger, otherLayer, ContactKind::Trigger).empty());

    // Nothing moves here; the changed matrix alone must let the pair begin on the next step.
    world.SetLayersCollide(3, 4, true);
    EXPECT_EQ(Describe(PhasesOf(Step(), trigger, otherLayer, ContactKind::Trigger)), "enter");
    // A collider's new layer must count for a pair already under way, not just for new ones.
    world.SetLayer(otherLayer, 5);
    world.SetLayersCollide(3, 5, false);
    EXPECT_EQ(Describe(PhasesOf(Step(), trigger, otherLayer, ContactKind::Trigger)), "exit");
}

TEST_F(Triggers, ATriggerDoesNotPushAndIsNotPushed) {
    Box(BodyType::Static, {0, 0}, {20, 1}, true);
    ColliderId box = Box(BodyType::Dynamic, {0, 3}, {1, 1});
    for (int i = 0; i < 60; ++i) world.Step(kStep);
    // The box starts at y = 3 and would rest near y = 1 if the trigger held it up; after 60 steps,
    // 1.2 s, it must be well below.
    EXPECT_LT(world.Position(BodyOf(box)).y, -2.0f) << "the box falls through the trigger";
}

TEST_F(Triggers, SolidContactsEndWhenABodyStopsBeingSimulated) {
    ColliderId ground = Box(BodyType::Static, {0, 0}, {20, 1});
    // The box's underside and the ground's top are both at y = 0.5, so the two touch from the
    // first step.
    ColliderId box = Box(BodyType::Dynamic, {0, 1.0f}, {1, 1});
    ASSERT_EQ(Describe(PhasesOf(Step(), ground, box, ContactKind::Collision)), "enter");
    ASSERT_EQ(Describe(PhasesOf(Step(), ground, box, ContactKind::Collision)), "stay");
    world.SetSimulated(BodyOf(box), false);
    // Read without a step, as with triggers: SetSimulated itself must end the solid contact.
    EXPECT_EQ(Describe(PhasesOf(world.DrainEvents(), ground, box, ContactKind::Collision)), "exit");
    EXPECT_TRUE(Step().empty());
    world.SetSimulated(BodyOf(box), true);
    // The contact begins anew with an enter, since its exit has already been told.
    EXPECT_EQ(Describe(PhasesOf(Step(), ground, box, ContactKind::Collision)), "enter");
}

}  // namespace
}  // namespace engine::testing
