// The tornado with its bouncers and slow-down, the updraft and the teleport, acting on the heroine.
#include <vector>

#include "character/BoneAnimation.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "platforms/Bouncer.h"
#include "platforms/BouncerPlatform.h"
#include "platforms/SpeedBoosts.h"
#include "platforms/TeleportPlatform.h"
#include "platforms/platform_fixture.h"

using namespace nilo;

namespace {

// Two separate bouncers are needed to show that the kick direction is shared between them. They
// wait far from Nilo until a test moves one onto her.
class BouncerTest : public testsupport::PlatformFixture {
protected:
    // The base SetUp loads the scene from extraObjects, so the string has to be filled before the
    // call.
    void SetUp() override {
        extraObjects = R"(,
          {"id": "a", "name": "BouncerA", "layer": "Trigger", "position": [-40, 8],
           "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 1]}, {"type": "Bouncer"}]},
          {"id": "b", "name": "BouncerB", "layer": "Trigger", "position": [-45, 8],
           "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 1]}, {"type": "Bouncer"}]})";
        PlatformFixture::SetUp();
    }
};

// The direction lives in a static flag of Bouncer. If each bouncer kept its own, BouncerB's first
// kick would go left like BouncerA's instead of right.
TEST_F(BouncerTest, KicksAlternateLeftAndRightWhicheverBouncerKicks) {
    struct Kick {
        const char* bouncer;
        float velocityX;  // m_MaxSpeed 10 times the kick
        bool facingRight;
    };
    // The two sides differ in strength: 10 times 0.75 to the left and 10 times 0.67 to the right.
    const Kick kicks[] = {{"BouncerA", -7.5f, false}, {"BouncerB", 6.7f, true}, {"BouncerA", -7.5f, false}};
    for (const Kick& k : kicks) {
        // Float also sets her velocity back to zero, which the wait below relies on: a horizontal
        // speed other than 0 then means a new kick.
        Float({20, 5});
        engine::SceneObject* bouncer = Find(k.bouncer);
        bouncer->GetTransform().SetPosition({20, 5, 0});
        ASSERT_TRUE(FramesUntil([&] { return body->Velocity().x != 0; }, 10)) << k.bouncer;
        EXPECT_FLOAT_EQ(body->Velocity().x, k.velocityX) << k.bouncer;
        EXPECT_EQ(character->FacingRight(), k.facingRight) << k.bouncer;
        // The bouncer leaves and two frames pass so that the contact ends before the next round.
        // BouncerA is used again in the third round and needs a fresh entry.
        bouncer->GetTransform().SetPosition({-40, 8, 0});
        Frames(2);
    }
}

// The flag is static and outlives the scene, so without a reset the last kick of one level would
// decide the first of the next. True means that the next kick goes left, false that it goes right.
TEST_F(BouncerTest, LeavingALevelWhoseLastKickWentLeftLeavesTheNextLevelsFirstKickToTheLeft) {
    Float({20, 5});
    Find("BouncerA")->GetTransform().SetPosition({20, 5, 0});
    ASSERT_TRUE(FramesUntil([&] { return body->Velocity().x != 0; }, 10));
    ASSERT_FALSE(Bouncer::isRightOriented) << "after a kick to the left the next one goes right";
    // Leaving the level destroys its bouncers with it.
    engine->Destroy(Find("BouncerA"));
    engine->Destroy(Find("BouncerB"));
    Frames(1);
    EXPECT_TRUE(Bouncer::isRightOriented) << "the next level's first kick would go right";
}

// Nilo floats in place and the tornado is put around her, so entering does not depend on her
// movement. Times count from enteredAt, which is taken at placement, slightly before physics
// reports the contact.
class TornadoTest : public testsupport::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Float({20, 5});
        Frames(2);
        tornado = Place("Tornado", {20, 4, 0});
        platform = tornado->GetComponent<BouncerPlatform>();
        enteredAt = Now();
    }
    // False also covers the case of one bouncer awake and one asleep, so tests that need both
    // asleep check them separately.
    bool BouncersActive() const {
        return platform->bouncer1->Object().ActiveSelf() && platform->bouncer2->Object().ActiveSelf();
    }
    engine::SceneObject* tornado = nullptr;
    BouncerPlatform* platform = nullptr;
    double enteredAt = 0;
};

// Two delays run from the entry: the bouncers wake between 0.26 and 0.36 s, and jumping returns
// between 1.26 and 1.36 s. The checks on either side of each window catch a delay that is too
// short or too long.
TEST_F(TornadoTest, InsideBouncersWakeAfterAMomentJumpingIsBarredAndTheWorldSlows) {
    Frames(2);
    EXPECT_FALSE(character->m_CanJump);
    EXPECT_FLOAT_EQ(lm->LevelSpeed(), 1.25f) << "the slow-down inside halves the speed";
    RunUntil(enteredAt + 0.26);
    EXPECT_FALSE(BouncersActive());
    RunUntil(enteredAt + 0.36);
    EXPECT_TRUE(BouncersActive());
    RunUntil(enteredAt + 1.26);
    EXPECT_FALSE(character->m_CanJump);
    RunUntil(enteredAt + 1.36);
    EXPECT_TRUE(character->m_CanJump);
    EXPECT_EQ(tornado->GetComponent<engine::Animator>()->CurrentStateName(), "Raging");
}

TEST_F(TornadoTest, LeavingThrowsHerOnDampedAndLiftedAndEndsTheSlowDown) {
    Seconds(0.5);
    ASSERT_TRUE(BouncersActive());
    body->SetVelocity({4, 2});
    // Moving the tornado instead of Nilo ends the contact and leaves the velocity just set
    // untouched, so a change in x can be put down to the exit.
    tornado->GetTransform().SetPosition({60, 4, 0});
    ASSERT_TRUE(FramesUntil([&] { return body->Velocity().x != 4; }, 10));
    EXPECT_FLOAT_EQ(body->Velocity().x, 2.8f);
    EXPECT_FLOAT_EQ(body->Velocity().y, 2.2f);
    EXPECT_FALSE(platform->bouncer1->Object().ActiveSelf());
    EXPECT_FALSE(platform->bouncer2->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(lm->LevelSpeed(), 2.5f);
    Seconds(0.6);
    EXPECT_EQ(tornado->GetComponent<engine::Animator>()->CurrentStateName(), "Idle");
}

// She leaves at 0.1 s, before the bouncers are due. The half second that follows runs past their
// wake time, so a wake-up still pending would show.
TEST_F(TornadoTest, LeavingBeforeTheBouncersWakeKeepsThemAsleep) {
    // She is out again a tenth of a second after entering (a death inside stops her body at once).
    RunUntil(enteredAt + 0.1);
    tornado->GetTransform().SetPosition({60, 4, 0});
    Seconds(0.5);
    EXPECT_FALSE(platform->bouncer1->Object().ActiveSelf());
    EXPECT_FALSE(platform->bouncer2->Object().ActiveSelf()) << "an awake bouncer would kick her at the tornado's mouth next time";
}

// Raising the event directly leaves out the exit from the trigger, which would put both bouncers
// to sleep and hide what the reset does by itself.
TEST_F(TornadoTest, TheDeathResetLeavesTheSecondBouncerAsItIs) {
    Seconds(0.5);
    ASSERT_TRUE(BouncersActive());
    // The reset on its own, while she is still inside: only the first bouncer sleeps.
    lm->OnPlayerDie.Raise(true);
    EXPECT_FALSE(platform->bouncer1->Object().ActiveSelf());
    EXPECT_TRUE(platform->bouncer2->Object().ActiveSelf());
}

TEST_F(TornadoTest, ADeathResetsTheFirstBouncerTheSlowDownAndTheKickDirection) {
    Seconds(0.5);
    // The flag is set to the opposite of its reset value, so that the reset can be seen whatever
    // the kicks before it did.
    Bouncer::isRightOriented = false;
    auto* slow = platform->slowDown.Get();
    ASSERT_FALSE(slow->GetComponent<engine::Collider>()->Enabled()) << "taken on the way in";
    lm->PlayerDie(true);
    tornado->GetTransform().SetPosition({60, 4, 0});  // so that she does not walk back into it
    Seconds(0.3);  // the death is told 0.25 s later
    EXPECT_TRUE(Bouncer::isRightOriented);
    EXPECT_FALSE(platform->bouncer1->Object().ActiveSelf());
    EXPECT_TRUE(slow->GetComponent<engine::Collider>()->Enabled());
    EXPECT_TRUE(slow->GetComponent<engine::SpriteRenderer>()->Enabled());
}

using UpdraftTest = testsupport::PlatformFixture;

// Gravity stays on here, unlike in the tests that use Float, because the test compares her fall
// with a free one.
TEST_F(UpdraftTest, TheUpdraftCutsHerFallLiftsHerWhileInsideAndLetsGoOnLeaving) {
    // She falls from above into the column of a propeller standing at (19, 1); her looks listen.
    character->boneAnimation = nilo->AddComponent<nilo::BoneAnimation>();
    MoveNilo({20, 5.4f});
    body->SetVelocity({0, -3});
    engine::SceneObject* propeller = Place("Propeller", {19, 1, 0});
    ASSERT_TRUE(FramesUntil([&] { return character->isAddUpForce; }, 30));
    EXPECT_FALSE(character->m_CanJump);
    EXPECT_FLOAT_EQ(character->flyForce, 5);
    const nilo::BoneAnimation* looks = character->boneAnimation.Get();
    ASSERT_TRUE(looks);
    EXPECT_TRUE(looks->isForceFall) << "in the updraft she is shown falling, whatever her speed";
    // Entering cut her vertical speed to 0; under gravity (3 x 9.81) less the lift of 5 she falls
    // more slowly than she would freely.
    const double inside = Now();
    // The speed is sampled after the entry was noticed, so gravity may already have added a little
    // to the cut value. The comparison starts from this sample and not from 0.
    const float vy0 = body->Velocity().y;
    RunUntil(inside + 0.2);
    const float freeFall = vy0 - 3 * 9.81f * static_cast<float>(Now() - inside);
    // Over 0.2 s free fall adds about 5.9 downwards. A lift of 5, taken as an acceleration as in
    // the sum above, gives back about 1, so a margin of 0.5 separates the two.
    EXPECT_GT(body->Velocity().y, freeFall + 0.5f);
    // Gravity can only make the fall faster, so a speed still above -3 shows that the entry
    // reduced it.
    EXPECT_GT(vy0, -3.0f) << "the fall she came in with was cut";

    propeller->GetTransform().SetPosition({60, 1, 0});
    ASSERT_TRUE(FramesUntil([&] { return !character->isAddUpForce; }, 10));
    EXPECT_TRUE(character->m_CanJump);
    EXPECT_FLOAT_EQ(character->flyForce, 0);
    EXPECT_FALSE(looks->isForceFall);
}

struct TeleportCase {
    const char* name;
    engine::Vec2 niloAt;  // the gate's trigger spans (20..21.6, 5..6.6), its origin at (20, 5)
    bool teleported;
};

class TeleportTest : public testsupport::PlatformFixture, public ::testing::WithParamInterface<TeleportCase> {
protected:
    // The gate names its destination by the scene id "dest", not by the object's name.
    void SetUp() override {
        extraObjects = R"(,
          {"id": "gate", "name": "Gate", "layer": "Trigger", "position": [-40, 8],
           "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.6, 1.6], "offset": [0.8, 0.8]},
                          {"type": "TeleportPlatform", "destination": "dest"}]},
          {"id": "dest", "name": "Destination", "position": [30, 8]})";
        PlatformFixture::SetUp();
    }
};

// A teleport has two stages: entering from the right side arms the gate, and leaving the trigger
// then hides her and starts the send. The checks after the first three frames cover the arming,
// the later ones the send.
TEST_P(TeleportTest, OnlyACrossingFromAboveAndPastItsStartTeleports) {
    const TeleportCase& c = GetParam();
    engine::SceneObject* gate = Find("Gate");
    auto* teleport = gate->GetComponent<TeleportPlatform>();
    int entered = 0, arrived = 0;
    teleport->OnTeleportEntered.Add(this, 1, [&] { ++entered; });
    teleport->OnTeleported.Add(this, 1, [&] { ++arrived; });
    Float(c.niloAt);
    gate->GetTransform().SetPosition({20, 5, 0});
    Frames(3);
    EXPECT_EQ(teleport->isActivated, c.teleported) << c.name;

    // She leaves the trigger.
    gate->GetTransform().SetPosition({-40, 8, 0});
    Frames(2);
    EXPECT_EQ(nilo->ActiveSelf(), !c.teleported) << c.name;
    EXPECT_EQ(entered, c.teleported ? 1 : 0);
    if (!c.teleported) {
        // One second is twice the hiding time, so an arrival that comes late would still be
        // counted.
        Seconds(1);
        EXPECT_EQ(arrived, 0);
        return;
    }
    const double hiddenAt = Now();
    ASSERT_TRUE(FramesUntil([&] { return nilo->ActiveSelf(); }, 60));
    // The tolerance of 0.05 s is three frames at 60 frames a second.
    EXPECT_NEAR(Now() - hiddenAt, 0.5, 0.05) << "hidden for half a second of game time";
    EXPECT_EQ(arrived, 1);
    EXPECT_FLOAT_EQ(body->Velocity().y, 0.1f) << "vertical speed cut to 0, then the small push";
    EXPECT_TRUE(character->m_CanJump);
    Frames(1);
    EXPECT_NEAR(NiloAt().x, 30, 0.05);
    EXPECT_NEAR(NiloAt().y, 8, 0.05);
    EXPECT_FALSE(teleport->isActivated);
}

// The gate's origin at (20, 5) is the limit on both axes. (20.5, 5.4) lies above and to the right
// and arms it, 4.8 is below it in y, and 19.9 is left of it in x. Her collider still reaches into
// the trigger in the two refused cases.
INSTANTIATE_TEST_SUITE_P(Kinds, TeleportTest,
                         ::testing::Values(TeleportCase{"FromAbove", {20.5f, 5.4f}, true},
                                           TeleportCase{"FromBelow", {20.5f, 4.8f}, false},
                                           TeleportCase{"LeftOfItsStart", {19.9f, 5.4f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// This is a plain TEST_F on a parameterised fixture, so GetParam must not be called in it.
TEST_F(TeleportTest, DestroyingTheGateCompletesOnlyASendUnderWay) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden by the gate" : "armed, still inside");
        // A new level is loaded in both passes because the pass before has destroyed its gate.
        // Pointers to scene objects have to be fetched again afterwards.
        SetUp();
        engine::SceneObject* gate = Find("Gate");
        Float({20.5f, 5.4f});
        gate->GetTransform().SetPosition({20, 5, 0});
        Frames(3);
        ASSERT_TRUE(gate->GetComponent<TeleportPlatform>()->isActivated);
        if (hidden) {
            gate->GetTransform().SetPosition({-40, 8, 0});
            Frames(2);
            ASSERT_FALSE(nilo->ActiveSelf());
        }
        // While she is hidden, the gate is what would bring her back. Its destruction has to
        // finish the send, or she would stay inactive.
        engine->Destroy(gate);
        Frames(2);
        EXPECT_TRUE(nilo->ActiveSelf());
        // Only a send under way ends at the destination; entering from above alone sends nowhere.
        EXPECT_NEAR(NiloAt().x, hidden ? 30 : 20.5f, 0.05);
    }
}

// The pause falls inside the hiding time. A real-time timer would let her out during the paused
// second, while the game clock still has nearly the full half second to run, which the last 0.55 s
// cover.
TEST_F(TeleportTest, TheHiddenHalfSecondIsGameTime) {
    engine::SceneObject* gate = Find("Gate");
    Float({20.5f, 5.4f});
    gate->GetTransform().SetPosition({20, 5, 0});
    Frames(3);
    gate->GetTransform().SetPosition({-40, 8, 0});
    Frames(2);
    ASSERT_FALSE(nilo->ActiveSelf());
    engine->SetTimeScale(0);
    Seconds(1);
    EXPECT_FALSE(nilo->ActiveSelf()) << "a paused game holds her in the gate";
    engine->SetTimeScale(1);
    Seconds(0.55);
    EXPECT_TRUE(nilo->ActiveSelf());
}

using TeleportTemplateTest = testsupport::PlatformFixture;

// The template carries its own gate, destination and two effects. The effects follow the two
// stages: the source starts when she vanishes, the arrival when she reappears.
TEST_F(TeleportTemplateTest, EffectsPlayAtBothEndsAndCalmDownAtARespawn) {
    Float({21, 5.3f});
    Frames(2);
    engine::SceneObject* pad = Place("Teleport", {20, 4.8f, 0});
    auto* source = pad->GetTransform().Find("SourceEffect")->Object().GetComponent<engine::ParticleSystem>();
    auto* arrival = pad->GetTransform().Find("Destination/DestinationEffect")->Object().GetComponent<engine::ParticleSystem>();
    Frames(3);
    EXPECT_FALSE(source->sizeOverLifetime) << "switched off until a teleport";
    // The component sits on a child of the pad, so it is searched for below the root.
    ASSERT_TRUE(pad->GetComponentInChildren<TeleportPlatform>()->isActivated);

    MoveNilo({21, 7.5f});  // up and out of the rings
    ASSERT_TRUE(FramesUntil([&] { return !nilo->ActiveSelf(); }, 10));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->sizeOverLifetime);
    EXPECT_FALSE(arrival->IsPlaying());
    ASSERT_TRUE(FramesUntil([&] { return nilo->ActiveSelf(); }, 60));
    EXPECT_TRUE(arrival->IsPlaying());
    EXPECT_TRUE(arrival->sizeOverLifetime);

    // The respawn must switch sizeOverLifetime off at both ends within the call, since no frame
    // runs before the checks.
    lm->PlayerDeathHandler(true);
    EXPECT_FALSE(source->sizeOverLifetime);
    EXPECT_FALSE(arrival->sizeOverLifetime);
}

TEST_F(TeleportTemplateTest, ATeleportWithoutDestinationRemovesItself) {
    engine::SceneObject* pad = Place("Teleport", {20, 4.8f, 0});
    // The pad has already passed its own check, so clearing the reference now affects the copy
    // made from it and leaves the pad's gate in place.
    pad->GetComponentInChildren<TeleportPlatform>()->destination.Reset();
    // The check runs at creation, so it takes a fresh copy to see it.
    engine::SceneObject* copy = engine->Instantiate(*pad);
    ASSERT_TRUE(copy);
    // The removal needs a frame to take effect before the child is gone from the hierarchy.
    Frames(1);
    EXPECT_EQ(copy->GetTransform().Find("Gate"), nullptr);
    EXPECT_NE(pad->GetTransform().Find("Gate"), nullptr) << "the original was created with its destination";
}

}  // namespace
