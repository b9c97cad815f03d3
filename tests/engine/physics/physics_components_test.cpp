// The physics components on the real headless engine: bodies written back to transforms, colliders
// moved by transforms, trigger and collision callbacks on both objects, queries returning colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

constexpr double kStep = 0.02;  // one frame of this length runs exactly one physics step

// Writes "<object>: trigger enter <other>" and the like into a shared log.
class ContactLog : public Component {
public:
    // Must be set before the first step, since Write uses the pointer directly. It points at the
    // fixture's one shared vector, so lines from different objects stand in the order the
    // callbacks ran.
    std::vector<std::string>* log = nullptr;
    // The hearing object's name comes first, with a colon, because Heard picks out lines by that
    // prefix. The partner is named by the object its collider sits on.
    void Write(const char* what, Collider& other) { log->push_back(Object().Name() + ": " + what + " " + other.Object().Name()); }
    void OnTriggerEnter(Collider& o) override { Write("trigger enter", o); }
    void OnTriggerStay(Collider& o) override { Write("trigger stay", o); }
    void OnTriggerExit(Collider& o) override { Write("trigger exit", o); }
    void OnCollisionEnter(Collider& o) override { Write("collision enter", o); }
    void OnCollisionStay(Collider& o) override { Write("collision stay", o); }
    void OnCollisionExit(Collider& o) override { Write("collision exit", o); }
};

// Scrolls its object left every physics step, as the world moves its objects.
class Scroller : public Component {
public:
    // In units per second: at 5 and a 0.02 step the object moves 0.1 per physics step.
    float speed = 5;
    // Moves the transform, not a body. On an object without a Rigidbody2D the collider is static
    // and has to follow the transform by itself.
    void OnPhysicsStep() override { GetTransform().Translate({-speed * float(kStep), 0, 0}); }
};

// Runs a real engine with physics installed and one empty scene per test. Tests build objects with
// Object and Box, advance time with Steps, then read transforms, queries or the shared log.
// Nothing reaches the log until a step has run, so setup order within a test is free, but a
// log.clear() must come before the steps whose callbacks it is to isolate.
class PhysicsComponents : public ::testing::Test {
protected:
    Engine engine;
    std::vector<std::string> log;

    void SetUp() override {
        Physics2D::Install(engine);
        engine.CreateScene("test");
    }
    // Gives the object a ContactLog, so both sides of a contact are recorded. Objects made
    // directly through the engine have none until the test adds one.
    SceneObject& Object(const std::string& name, Vec3 at, Vec3 scale = {1, 1, 1}) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale(scale);
        o.AddComponent<ContactLog>()->log = &log;
        return o;
    }
    // The size is in the object's local units and is multiplied by its scale. Without a
    // Rigidbody2D on the object or a parent, the box is static.
    BoxCollider2D* Box(SceneObject& o, Vec2 size = {1, 1}, bool trigger = false) {
        auto* c = o.AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kStep);
    }
    // The log lines about `name`, with runs of the same line shown once.
    std::vector<std::string> Heard(const std::string& name) const {
        std::vector<std::string> out;
        // The colon in the prefix keeps "coin" from matching "coin1". A line is dropped only if it
        // equals the last one kept: enter, stay, stay, exit gives three entries, and a second
        // enter after the exit would show again.
        for (const std::string& l : log)
            if (l.rfind(name + ":", 0) == 0 && (out.empty() || out.back() != l)) out.push_back(l);
        return out;
    }
};

// The crate is 1 high, so resting on a top at 0.5 puts its centre at 1.0. The 0.03 tolerance
// leaves room for the thin skin Box2D keeps around polygons.
TEST_F(PhysicsComponents, DynamicBodyFallsOntoAScaledGroundAndItsTransformFollows) {
    SceneObject& ground = Object("ground", {0, 0, 0}, {20, 1, 1});
    Box(ground);  // 1 x 1 scaled to 20 x 1: top at 0.5
    SceneObject& crate = Object("crate", {0, 5, 3});
    auto* body = crate.AddComponent<Rigidbody2D>();
    Box(crate);
    // 200 steps are four simulated seconds, enough to land and for the velocity to die down to the
    // 0.001 checked below.
    Steps(200);
    const Vec3 at = crate.GetTransform().Position();
    EXPECT_NEAR(at.y, 1.0f, 0.03f);
    // Compared exactly: writing the body's position back must leave z alone, because a 2D body has
    // no depth to give.
    EXPECT_EQ(at.z, 3.0f) << "depth is the transform's own";
    EXPECT_NEAR(body->Velocity().Length(), 0.0f, 1e-3f);
    EXPECT_EQ(Heard("crate").front(), "crate: collision enter ground");
    EXPECT_EQ(Heard("ground").front(), "ground: collision enter crate");
}

TEST_F(PhysicsComponents, TriggerCallbacksReachBothObjectsInOrder) {
    SceneObject& zone = Object("zone", {0, 0, 0});
    Box(zone, {1, 1}, true);
    SceneObject& platform = Object("platform", {3, 0, 0});
    Box(platform, {1, 0.5f});
    platform.AddComponent<Scroller>();  // 0.1 per step: crosses the zone in about 20 steps
    // The platform goes from x 3 to x -5. Both boxes are 1 wide, so they overlap only while x is
    // between 1 and -1, and the run covers the approach, the crossing and the departure.
    Steps(80);
    const std::vector<std::string> zoneHeard{"zone: trigger enter platform", "zone: trigger stay platform",
                                             "zone: trigger exit platform"};
    const std::vector<std::string> platformHeard{"platform: trigger enter zone", "platform: trigger stay zone",
                                                 "platform: trigger exit zone"};
    EXPECT_EQ(Heard("zone"), zoneHeard);
    EXPECT_EQ(Heard("platform"), platformHeard);
    // Heard folds repeated stays into one line, so the raw log is counted here to show that both
    // sides got the same number of them.
    EXPECT_EQ(std::count(log.begin(), log.end(), "zone: trigger stay platform"),
              std::count(log.begin(), log.end(), "platform: trigger stay zone"));
}

TEST_F(PhysicsComponents, ReactivatedProbeReportsWhatLiesThereAfresh) {
    SceneObject& platform = Object("platform", {0, 0, 0});
    Box(platform);
    SceneObject& probe = Object("probe", {0, 0, 0});
    Box(probe, {0.5f, 0.5f}, true);
    Steps(3);
    ASSERT_EQ(Heard("probe"), (std::vector<std::string>{"probe: trigger enter platform", "probe: trigger stay platform"}));
    log.clear();
    // Both switches happen with no step between them. The old contact must still end and begin
    // again, rather than carry on as a stay, so the next step reports an exit followed by an
    // enter.
    probe.SetActive(false);
    probe.SetActive(true);
    Steps(1);
    EXPECT_EQ(Heard("probe"), (std::vector<std::string>{"probe: trigger exit platform", "probe: trigger enter platform"}));

    // Re-armed and moved in the same frame: the next step reports what lies at the new place.
    SceneObject& farPlatform = Object("far", {10, 0, 0});
    Box(farPlatform);
    log.clear();
    probe.SetActive(false);
    probe.SetActive(true);
    // The move comes after the reactivation but before the step. The exit still names the partner
    // from the old place, while the enter must name only the new one; entering "platform" again
    // would mean the probe was tested at its old position.
    probe.GetTransform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(Heard("probe"), (std::vector<std::string>{"probe: trigger exit platform", "probe: trigger enter far"}));
}

TEST_F(PhysicsComponents, ADeactivatedObjectHearsNothingAndItsPartnerHearsTheExit) {
    SceneObject& zone = Object("zone", {0, 0, 0});
    Box(zone, {2, 2}, true);
    SceneObject& coin = Object("coin", {0, 0, 0});
    coin.AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    Steps(2);
    log.clear();
    coin.SetActive(false);
    Steps(3);
    // Compares the whole log instead of Heard("zone"), so a line from the coin would fail it too.
    // Three steps ran, which also shows that the exit is told once and not repeated.
    EXPECT_EQ(log, (std::vector<std::string>{"zone: trigger exit coin"}));
}

TEST_F(PhysicsComponents, SimulatedOffLeavesTriggersAndStopsTheFall) {
    SceneObject& zone = Object("zone", {0, 0, 0});
    Box(zone, {4, 4}, true);
    SceneObject& hero = Object("hero", {0, 1, 0});
    auto* body = hero.AddComponent<Rigidbody2D>();
    // Without gravity the hero hangs still inside the zone, which spans -2 to 2, so the first two
    // steps record the contact without moving it.
    body->SetGravityScale(0);
    Box(hero);
    Steps(2);
    log.clear();
    // Gravity comes back before the body is switched off. Otherwise the unchanged height below
    // would prove nothing, as a weightless body would not fall anyway.
    body->SetGravityScale(1);
    body->SetSimulated(false);
    Steps(10);
    EXPECT_EQ(hero.GetTransform().Position().y, 1.0f);
    EXPECT_EQ(Heard("zone"), (std::vector<std::string>{"zone: trigger exit hero"}));
    log.clear();
    // Switching the body on again counts as a fresh arrival: one step gives a new enter, and
    // gravity, still 1, already lowers the hero.
    body->SetSimulated(true);
    Steps(1);
    EXPECT_EQ(Heard("zone"), (std::vector<std::string>{"zone: trigger enter hero"}));
    EXPECT_LT(hero.GetTransform().Position().y, 1.0f);
}

// The world moves a static collider by its transform 50 times a second; a line cast between the
// steps finds it where it is.
TEST_F(PhysicsComponents, MovedStaticColliderIsHitWhereItIs) {
    SceneObject& platform = Object("platform", {10, 0, 0});
    Box(platform, {1, 0.5f});
    platform.AddComponent<Scroller>();
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        const float x = platform.GetTransform().Position().x;
        // A vertical cast through the platform's centre, which moves 0.1 left per step. The
        // platform is 0.5 high around y 0, so the hit must be at its top, 0.25.
        RaycastHit2D hit = Physics2D::Linecast({x, 2}, {x, -2});
        ASSERT_TRUE(hit) << "step " << i;
        EXPECT_EQ(&hit.collider->Object(), &platform);
        EXPECT_NEAR(hit.point.y, 0.25f, 1e-4f);
        // The platform's right edge is at x + 0.5, so this line passes 0.1 behind it. A collider
        // lagging two steps would have its edge at x + 0.7 and be hit.
        EXPECT_FALSE(Physics2D::Linecast({x + 0.6f, 2}, {x + 0.6f, -2})) << "step " << i;
    }
    // Moved by hand between steps: queries see it at once.
    platform.GetTransform().SetPosition({-30, 0, 0});
    // No step runs between the move and the query, so the query itself has to pick up the changed
    // transform.
    EXPECT_TRUE(Physics2D::OverlapPoint({-30, 0}));
}

TEST_F(PhysicsComponents, QueriesFollowTheObjectsLayers) {
    constexpr int kGround = 8, kDeadly = 9;
    SceneObject& floor = Object("floor", {0, 0, 0});
    floor.SetLayer(kGround);
    Box(floor, {4, 1});
    SceneObject& spikes = Object("spikes", {0, 1, 0});
    spikes.SetLayer(kDeadly);
    Box(spikes, {1, 1}, true);
    const LayerMask ground = 1u << kGround, deadly = 1u << kDeadly;
    // The circle spans y 0.35 to 0.75 and so reaches both the floor, whose top is 0.5, and the
    // spikes, which start there. Only the mask decides which one is returned.
    Collider* feet = Physics2D::OverlapCircle({0, 0.55f}, 0.2f, ground);
    ASSERT_NE(feet, nullptr);
    EXPECT_EQ(feet->Object().Name(), "floor");
    ASSERT_NE(Physics2D::OverlapCircle({0, 0.55f}, 0.2f, deadly), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0.55f}, 0.2f, deadly)->Object().Name(), "spikes");
    // With no mask given, both layers count, and so does the spikes' trigger.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0.55f}, 0.2f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 3}, 0.2f), nullptr);
    // A layer changed at run time counts at the next query.
    spikes.SetLayer(kGround);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0.55f}, 0.2f, ground).size(), 2u);
}

TEST_F(PhysicsComponents, ChildCollidersMoveWithTheBodyAndTellTheBodysObject) {
    SceneObject& ground = Object("ground", {0, 0, 0}, {20, 1, 1});
    Box(ground);
    SceneObject& hero = Object("hero", {0, 3, 0});
    hero.AddComponent<Rigidbody2D>()->SetFixedRotation(true);
    // Made directly as a child, so its ContactLog is added by hand below. It has a collider but no
    // Rigidbody2D and therefore belongs to the hero's body.
    SceneObject& feet = engine.CreateObject("feet", &hero.GetTransform());
    feet.GetTransform().SetLocalPosition({0, -0.5f, 0});
    feet.AddComponent<ContactLog>()->log = &log;
    Box(feet, {0.5f, 0.5f});
    Steps(100);
    // The feet box (0.5 high, centred 0.5 below the body) rests on the ground top at 0.5.
    EXPECT_NEAR(hero.GetTransform().Position().y, 1.25f, 0.03f);
    EXPECT_NEAR(feet.GetTransform().Position().y, 0.75f, 0.03f);
    EXPECT_EQ(Heard("feet").front(), "feet: collision enter ground");
    // The hero has no collider of its own. Its log line can only come from the contact of the
    // child's box being passed on to the object that holds the body.
    EXPECT_EQ(Heard("hero").front(), "hero: collision enter ground");
}

TEST_F(PhysicsComponents, MirroredObjectMirrorsItsColliderOffset) {
    // A scale of -2 in x turns the offset 1 into -2, while the width becomes 1 x 2 = 2 and stays
    // positive. The box then covers x -3 to -1.
    SceneObject& o = Object("flipped", {0, 0, 0}, {-2, 1, 1});
    BoxCollider2D* box = Box(o, {1, 1});
    box->SetOffset({1, 0});
    const Rect r = box->Bounds();
    EXPECT_NEAR(r.x + r.w / 2, -2.0f, 1e-2f);
    EXPECT_NEAR(r.w, 2.0f, 0.05f);
    EXPECT_TRUE(box->OverlapPoint({-2, 0}));
    // This is where the box would be if the scale's sign were ignored.
    EXPECT_FALSE(box->OverlapPoint({2, 0}));
}

TEST_F(PhysicsComponents, DestroyingAnObjectInACallbackIsSafe) {
    // Takes whatever enters it, as the collectables do.
    struct Collector : Component {
        // Runs while contact callbacks are still being delivered, with the destroyed object being
        // the other half of the current contact.
        void OnTriggerEnter(Collider& other) override { GetEngine().Destroy(&other.Object()); }
    };
    SceneObject& zone = Object("zone", {0, 0, 0});
    Box(zone, {2, 2}, true);
    zone.AddComponent<Collector>();
    // The coins stand at x 0, 0.2 and 0.4, well inside the zone's -1 to 1, so three pairs begin in
    // the same step. Two lines for each pair make the 6 enters counted below.
    for (int i = 0; i < 3; ++i) Box(Object("coin" + std::to_string(i), {0.2f * i, 0, 0}), {0.2f, 0.2f});
    Steps(3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine.Find("coin" + std::to_string(i)), nullptr);
    // Destruction waits for the end of the frame, so each coin still hears its own enter.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.find("trigger enter") != l.npos; }), 6);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.find("exit") != l.npos; }), 0)
        << "a destroyed partner leaves no one to name";
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1).size() == 1u) << "only the zone is left";
}

TEST_F(PhysicsComponents, DesignerFieldsAreSetByName) {
    struct Case {
        const char* type;
        const char* field;
        Json value;
    };
    // The fractions used here, 2.5, 0.5 and 0.25, are exact in binary, so they survive a pass
    // through a float and can be compared for equality. A value such as 0.1 would not.
    const Case cases[] = {
        {"Rigidbody2D", "bodyType", 1},        {"Rigidbody2D", "gravityScale", 2.5},
        {"Rigidbody2D", "simulated", false},   {"Rigidbody2D", "fixedRotation", true},
        {"Rigidbody2D", "mass", 3},            {"BoxCollider2D", "size", Json::array({2, 3})},
        {"BoxCollider2D", "isTrigger", true},  {"BoxCollider2D", "offset", Json::array({0.5, 0})},
        {"CircleCollider2D", "radius", 0.25},   {"CircleCollider2D", "isTrigger", true},
    };
    // Reading a field takes a resolver for object references. None of the fields in the table is a
    // reference, so one that finds nothing is enough.
    struct NoRefs : ReferenceResolver {
        SceneObject* ObjectById(const std::string&) const override { return nullptr; }
    } noRefs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* info = TypeRegistry::Instance().Find(c.type);
        ASSERT_NE(info, nullptr);
        // The component is created by type name and attached to no object, so its fields must be
        // readable and writable without one.
        std::unique_ptr<Component> component = CreateComponent(c.type);
        ASSERT_NE(component, nullptr);
        const FieldInfo* field = nullptr;
        for (const FieldInfo* f : info->AllFields())
            if (f->name == c.field) field = f;
        ASSERT_NE(field, nullptr);
        FieldError err;
        ASSERT_TRUE(field->read(*component, c.value, noRefs, err)) << err.message;
        // Writing back what was read checks both directions: a field stored in the wrong member or
        // converted with loss would not return the same JSON.
        EXPECT_EQ(field->write(*component), c.value);
    }
}

}  // namespace
}  // namespace engine
