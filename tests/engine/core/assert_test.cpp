// What only a programming error can pass to the engine stops a debug build at the call, naming the
// mistake; a release build keeps the call's quiet fall-back (the statement runs and nothing happens).
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

struct Listener {
    void Heard() {}
};

TEST(EngineChecks, MistakesInEngineCallsStopADebugBuildWhereTheyAreMade) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PhysicsWorld world;
    const BodyId neverIssued{12345, 1};
    EXPECT_DEBUG_DEATH(world.SetVelocity(neverIssued, {1, 0}), "a body handle this world never gave out");
    const ColliderId neverIssuedCollider{777, 1};
    EXPECT_DEBUG_DEATH(world.SetColliderEnabled(neverIssuedCollider, false), "a collider handle this world never gave out");

    Engine engine;
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = engine.CreateObject("Child", &parent.GetTransform());
    EXPECT_DEBUG_DEATH(parent.GetTransform().SetParent(&child.GetTransform(), false), "a child of its own child");
    EXPECT_EQ(child.GetTransform().Parent(), &parent.GetTransform()) << "the cycle was not made";

    Event<> event;
    Listener* nobody = nullptr;
    EXPECT_DEBUG_DEATH(event.Subscribe(nobody, &Listener::Heard), "on no object");
}

TEST(EngineChecks, ANullOrStaleHandleIsNoMistake) {
    PhysicsWorld world;
    EXPECT_FALSE(world.IsAlive(BodyId{}));
    world.SetVelocity(BodyId{}, {1, 0});  // a component whose body is not made yet
    EXPECT_EQ(world.Velocity(BodyId{}), Vec2(0, 0));
}

}  // namespace
}  // namespace engine
