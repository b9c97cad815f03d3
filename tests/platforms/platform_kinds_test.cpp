// Basic, cracked, ice and glue platforms acting on the heroine through their real templates.
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/box_collider2d.h"
#include "common/GameLayers.h"
#include "placement/Platform.h"
#include "placement/PlatformReuser.h"
#include "level/PlatformSet.h"
#include "platforms/IcePlatfroms.h"
#include "platforms/platform_fixture.h"

using namespace nilo;

namespace {

using PlatformKindTest = testsupport::PlatformFixture;

engine::Animator* AnimatorOf(engine::SceneObject* platform) { return platform->GetComponent<engine::Animator>(); }

// The reuser of the placement rig, behind the heroine: a platform scrolled past it goes back to the pool.
void AddReuserBehindHer(engine::Engine& engine) {
    engine::SceneObject* reuser = &engine.CreateObject("Platform Reuser");
    reuser->SetLayer(GameLayers::Trigger);
    reuser->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
    reuser->GetComponent<engine::BoxCollider2D>()->size = {2, 40};
    reuser->GetTransform().SetPosition({-16, 0, 0});
    reuser->AddComponent<PlatformReuser>();
}

TEST_F(PlatformKindTest, BasicPlatformWobblesOnlyWhileNiloIsOnIt) {
    Float({20, 5.05f});
    engine::SceneObject* p = Place("BasicPlatform", {19, 4.5f, 0});
    Frames(3);
    EXPECT_TRUE(AnimatorOf(p)->GetBool("isShaking"));
    Frames(30);
    EXPECT_EQ(AnimatorOf(p)->CurrentStateName(), "Wobble");
    p->GetTransform().SetPosition({40, 4.5f, 0});
    Frames(2);
    EXPECT_FALSE(AnimatorOf(p)->GetBool("isShaking"));
}

struct CrackCase {
    const char* name;
    engine::Vec3 platformAt;  // Nilo floats at (20, 5)
    bool cracks;
};

class CrackedPlatformTest : public testsupport::PlatformFixture, public ::testing::WithParamInterface<CrackCase> {};

TEST_P(CrackedPlatformTest, OnlyALandingStartsTheCrackingAfterTheShakeDelay) {
    const CrackCase& c = GetParam();
    Float({20, 5});
    Frames(2);
    engine::SceneObject* p = Place("CrackedPlatform", c.platformAt);
    engine::SceneObject* solid = &p->GetTransform().Find("Solid")->Object();
    // The trigger sees her in the next physics step; the crack follows 0.1 s of game time later.
    const double placedAt = Now();
    RunUntil(placedAt + 0.07);
    EXPECT_FALSE(AnimatorOf(p)->GetBool("isShaking")) << c.name;
    RunUntil(placedAt + 0.16);
    EXPECT_EQ(AnimatorOf(p)->GetBool("isShaking"), c.cracks) << c.name;
    RunUntil(placedAt + 1.6);
    EXPECT_EQ(solid->ActiveSelf(), !c.cracks) << c.name << ": a crumbled platform no longer carries her";

    // Every respawn shifts the world: the platform is whole again.
    lm->SetOffset(0);
    EXPECT_FALSE(AnimatorOf(p)->GetBool("isShaking"));
    Frames(2);
    EXPECT_TRUE(solid->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrackedPlatformTest,
                         ::testing::Values(CrackCase{"FromAbove", {19, 4.52f, 0}, true},
                                           CrackCase{"FromBelow", {19, 5.9f, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformKindTest, ANewStartAlsoMendsACrackedPlatform) {
    Float({20, 5});
    engine::SceneObject* p = Place("CrackedPlatform", {19, 4.52f, 0});
    Seconds(0.3);
    ASSERT_TRUE(AnimatorOf(p)->GetBool("isShaking"));
    lm->SetNewStart({0, 0, 0}, 1);
    EXPECT_FALSE(AnimatorOf(p)->GetBool("isShaking"));
}

TEST_F(PlatformKindTest, ACrumbledPlatformHandedBackToThePoolIsWholeAgain) {
    AddReuserBehindHer(*engine);
    Float({20, 5});
    engine::SceneObject* p = Place("CrackedPlatform", {19, 4.52f, 0});
    p->GetComponent<Platform>()->height = 1;
    engine::SceneObject* solid = &p->GetTransform().Find("Solid")->Object();
    Seconds(1.6);
    ASSERT_FALSE(solid->ActiveSelf()) << "crumbled under her";

    // It scrolls past the reuser, which pools it for its next use.
    p->GetTransform().SetPosition({-16.5f, 4.52f, 0});
    ASSERT_TRUE(FramesUntil([&] { return lm->platformSet->Contains(p); }, 5));
    Frames(2);
    EXPECT_FALSE(AnimatorOf(p)->GetBool("isShaking"));
    EXPECT_EQ(AnimatorOf(p)->CurrentStateName(), "Whole");
    EXPECT_TRUE(solid->ActiveSelf()) << "laid again, it must carry her";
}

TEST_F(PlatformKindTest, IceLeftBehindAndHandedBackToThePoolHoldsHerAgainWhenLaidAnew) {
    AddReuserBehindHer(*engine);
    engine::SceneObject* p = Place("IcePlatform", {20, 4.5f, 0});
    p->GetComponent<Platform>()->height = 1;
    auto* ice = p->GetComponentInChildren<IcePlatfroms>();
    Float({19.2f, 5.05f}, {3, 0});
    ASSERT_TRUE(FramesUntil([&] { return ice->isLeft; }, 180)) << "she runs over it and off";

    // It scrolls past the reuser, which pools it for its next use: no respawn came between.
    p->GetTransform().SetPosition({-16.5f, 4.5f, 0});
    ASSERT_TRUE(FramesUntil([&] { return lm->platformSet->Contains(p); }, 5));
    EXPECT_FALSE(ice->isLeft) << "laid again, it must be ice again";
}

struct IceCase {
    const char* templateName;
    float speed;  // forced on her while on it
    bool slippery;
};

class IceTest : public testsupport::PlatformFixture, public ::testing::WithParamInterface<IceCase> {
protected:
    // She floats in from the left at 3 units a second, level with the surface of the ice at (20, 4.5).
    void RunAcross() {
        Float({19.2f, 5.05f}, {3, 0});
    }
    bool Held() const { return !character->m_CanJump; }
};

TEST_P(IceTest, SpeedIsForcedOnTheIceAndRestoredOnLeaving) {
    const IceCase& c = GetParam();
    engine::SceneObject* p = Place(c.templateName, {20, 4.5f, 0});
    auto* ice = p->GetComponentInChildren<IcePlatfroms>();
    ASSERT_EQ(ice->isSlippery, c.slippery);
    ice->speed = c.speed;
    RunAcross();

    ASSERT_TRUE(FramesUntil([&] { return NiloAt().x > 20.6f; }, 60));
    Frames(2);
    EXPECT_FLOAT_EQ(body->Velocity().x, c.speed);
    EXPECT_TRUE(Held()) << "no jumping on ice or glue";

    // Leaving past its start: the speed she came with at once, jumping again a few frames later.
    ASSERT_TRUE(FramesUntil([&] { return body->Velocity().x != c.speed; }, 120));
    EXPECT_GT(NiloAt().x, 20 + IcePlatfroms::xDelta);
    EXPECT_FLOAT_EQ(body->Velocity().x, 3.0f);
    EXPECT_TRUE(Held()) << "released through a delayed call, not at once";
    EXPECT_TRUE(ice->isLeft);
    ASSERT_TRUE(FramesUntil([&] { return !Held(); }, 8));

    // Inert until a respawn: crossing it again changes nothing.
    RunAcross();
    Seconds(1.2);
    EXPECT_FLOAT_EQ(body->Velocity().x, 3.0f);
    EXPECT_FALSE(Held());

    lm->PlayerDeathHandler(true);
    EXPECT_FALSE(ice->isLeft);
    RunAcross();
    ASSERT_TRUE(FramesUntil([&] { return NiloAt().x > 20.6f; }, 60));
    Frames(2);
    EXPECT_FLOAT_EQ(body->Velocity().x, c.speed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, IceTest,
                         ::testing::Values(IceCase{"IcePlatform", 4, true}, IceCase{"IcePlatformGlue", 1.5f, false}),
                         [](const auto& info) { return std::string(info.param.templateName); });

TEST_F(PlatformKindTest, LeavingTheIceNearItsStartKeepsHerHeld) {
    engine::SceneObject* p = Place("IcePlatform", {20, 4.5f, 0});
    auto* ice = p->GetComponentInChildren<IcePlatfroms>();
    Float({19.2f, 5.05f}, {3, 0});
    ASSERT_TRUE(FramesUntil([&] { return !character->m_CanJump; }, 60));
    // Taken back off it over its start, as a jump off its first half would.
    body->SetVelocity({0, 0});
    p->GetTransform().SetPosition({40, 4.5f, 0});
    Frames(10);
    EXPECT_FALSE(ice->isLeft);
    EXPECT_FALSE(character->m_CanJump) << "the slip state stays until some later call ends it";
}

TEST_F(PlatformKindTest, OnlyLeavingHalfAUnitPastTheIcesStartLetsGoEvenInAFrozenGame) {
    struct Case {
        float leavesAt;  // her x when she leaves it; the ice starts at 20
        bool released;
    };
    for (const Case c : {Case{20.3f, false}, Case{20.7f, true}}) {
        SCOPED_TRACE(c.leavesAt);
        SetUp();
        engine::SceneObject* p = Place("IcePlatform", {20, 4.5f, 0});
        auto* ice = p->GetComponentInChildren<IcePlatfroms>();
        Float({c.leavesAt, 5.05f});
        ASSERT_TRUE(FramesUntil([&] { return !character->m_CanJump; }, 10));
        // Up and off it, as a jump takes her.
        body->SetVelocity({0, 0});
        MoveNilo({c.leavesAt, 7});
        Frames(3);
        EXPECT_EQ(ice->isLeft, c.released);
        // The release comes a few frames of real time later, though the game is frozen meanwhile.
        engine->SetTimeScale(0);
        Frames(8);
        EXPECT_EQ(character->m_CanJump, c.released);
        engine->SetTimeScale(1);
    }
}

}  // namespace
