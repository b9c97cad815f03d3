// Contacts go only where someone listens: a stay pair nobody hears is never built, and the
// physics learns who listens from the component types on the objects as they come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics/physics_test_world.h"

namespace engine {

// Registered types, as the game's are: registration records which contact callbacks each overrides.
class EnterCounter : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};
class StayCounter : public Component {
public:
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};
// Hears stays through its base without declaring the callback itself.
class InheritedStayCounter : public StayCounter {
public:
    void OnCollisionExit(Collider&) override {}
};
class DeafComponent : public Component {
public:
    void OnFrame() override {}
};
NILO_COMPONENT(EnterCounter) {}
NILO_COMPONENT(StayCounter) {}
NILO_COMPONENT(InheritedStayCounter) {}
NILO_COMPONENT(DeafComponent) {}

namespace {

TEST(ContactCallbacks, ARegisteredTypeListensForWhatItOrItsBasesOverride) {
    struct Case {
        const char* type;
        std::uint8_t bits;
    };
    for (const Case& c : {Case{"EnterCounter", kTriggerEnter}, Case{"StayCounter", kTriggerStay},
                          Case{"InheritedStayCounter", kTriggerStay | kCollisionExit}, Case{"DeafComponent", 0}}) {
        const TypeInfo* info = TypeRegistry::Instance().Find(c.type);
        ASSERT_TRUE(info) << c.type;
        EXPECT_EQ(info->contactCallbacks, c.bits) << c.type;
    }
}

using StayReports = testing::PhysicsTestWorld;

// Enters and exits always come; stays only while one side hears them.
TEST(StayReportsTable, AStayPairIsBuiltOnlyWhenOneSideHearsIt) {
    struct Case {
        bool triggerHears, otherHears;
        const char* expected;
    };
    for (const Case& c : {Case{true, true, "enter stay... exit"}, Case{true, false, "enter stay... exit"},
                          Case{false, true, "enter stay... exit"}, Case{false, false, "enter exit"}}) {
        PhysicsWorld world;
        BodyId triggerBody = world.CreateBody({});
        BodyId otherBody = world.CreateBody({});
        ColliderDef trigger;
        trigger.isTrigger = true;
        ColliderId t = world.CreateCollider(triggerBody, trigger);
        ColliderId o = world.CreateCollider(otherBody, {});
        world.SetHearsStays(t, c.triggerHears, true);
        world.SetHearsStays(o, c.otherHears, true);
        std::vector<ContactPhase> phases;
        for (int i = 0; i < 6; ++i) {
            if (i == 4) world.SetTransform(otherBody, {5, 0}, 0);
            world.Step(testing::kStep);
            const auto p = testing::PhasesOf(world.DrainEvents(), t, o, ContactKind::Trigger);
            phases.insert(phases.end(), p.begin(), p.end());
        }
        EXPECT_EQ(testing::Summary(phases), c.expected) << c.triggerHears << " " << c.otherHears;
    }
}

TEST_F(StayReports, SolidStaysFollowTheirOwnListeners) {
    ColliderId ground = Box(BodyType::Static, {0, 0}, {10, 1});
    ColliderId crate = Box(BodyType::Dynamic, {0, 1.0f}, {1, 1});
    world.SetHearsStays(ground, true, false);
    world.SetHearsStays(crate, true, false);  // trigger stays heard, solid ones not
    std::vector<ContactPhase> phases;
    for (int i = 0; i < 30; ++i) {
        const auto p = testing::PhasesOf(Step(), ground, crate, ContactKind::Collision);
        phases.insert(phases.end(), p.begin(), p.end());
    }
    EXPECT_EQ(testing::Describe(phases), "enter");
    world.SetHearsStays(crate, false, true);
    EXPECT_EQ(testing::Describe(testing::PhasesOf(Step(), ground, crate, ContactKind::Collision)), "stay");
}

class Listeners : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        Physics2D::Install(engine);
        engine.CreateScene("test");
    }
    SceneObject& Object(const std::string& name, Vec3 at) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.02);
    }
};

// Who hears stays changes as components come and go; the next step already knows.
TEST_F(Listeners, StaysReachAListenerAddedLateAndStopWithIt) {
    SceneObject& zone = Object("zone", {0, 0, 0});
    zone.AddComponent<BoxCollider2D>()->SetTrigger(true);
    auto* enters = zone.AddComponent<EnterCounter>();
    SceneObject& crate = Object("crate", {0, 0, 0});
    crate.AddComponent<BoxCollider2D>();
    crate.AddComponent<DeafComponent>();
    Steps(3);
    EXPECT_EQ(enters->enters, 1);

    auto* late = crate.AddComponent<StayCounter>();
    Steps(3);
    EXPECT_EQ(late->stays, 3);

    Ref<StayCounter> gone(late);
    engine.Destroy(late);
    Steps(2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(crate.ContactCallbacks(), 0) << "the crate's last listener went";
}

// A collider on a child tells the body's object too, so the body's listeners count for it.
TEST_F(Listeners, TheBodysObjectHearsStaysOfItsChildColliders) {
    SceneObject& zone = Object("zone", {0, 0, 0});
    zone.AddComponent<BoxCollider2D>()->SetTrigger(true);
    SceneObject& hero = Object("hero", {0, 0, 0});
    auto* body = hero.AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    auto* heard = hero.AddComponent<StayCounter>();
    SceneObject& feet = engine.CreateObject("feet", &hero.GetTransform());
    feet.AddComponent<BoxCollider2D>();
    Steps(3);
    const int before = heard->stays;
    Steps(3);
    EXPECT_EQ(heard->stays - before, 3);
}

}  // namespace
}  // namespace engine
