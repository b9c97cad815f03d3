// The character controller on a real Box2D body: ground test, jump, apex gravity pause, poses.
#include "character/PlatformerCharacter2D.h"

#include <vector>

#include "engine/physics/rigidbody2d.h"
#include "level/LevelManager.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Each test calls LoadLevel itself before anything else, since nilo and body stay null until then.
class CharacterTest : public testsupport::GameFixture {
protected:
    // extra goes into the scene's object list as raw JSON, so it has to begin with a comma, as the
    // plank's text does.
    void LoadLevel(const std::string& extra = "") {
        ASSERT_TRUE(Load(testsupport::LevelScene(extra)));
        nilo = Get<PlatformerCharacter2D>("Nilo");
        body = nilo->Body();
        ASSERT_NE(body, nullptr);
        Seconds(0.3);  // settle on the floor
        ASSERT_TRUE(nilo->m_Grounded());
    }
    PlatformerCharacter2D* nilo = nullptr;
    engine::Rigidbody2D* body = nullptr;
};

TEST_F(CharacterTest, TwoGroundCollidersRaiseTheGroundedEventThreeTimesAStep) {
    LoadLevel(R"(, {"id": "plank", "name": "Plank", "layer": "Ground", "position": [0, -0.1],
                   "components": [{"type": "BoxCollider2D", "size": [2, 0.2], "isTrigger": true}]})");
    std::vector<bool> raised;
    nilo->OnGroundedStateChanged.Add(this, 1, [&](bool g) { raised.push_back(g); });
    // A frame may pass without a physics step, so frames run until the step counter moves.
    const long long before = engine->GetClock().physicsStepCount;
    while (engine->GetClock().physicsStepCount == before) Frames(1);
    // A step first reports false, then true once for each Ground collider under her, here the
    // floor and the trigger plank. Listeners therefore hear a false even while she stands still.
    EXPECT_EQ(raised, (std::vector<bool>{false, true, true}));
}

TEST_F(CharacterTest, FeetAFewHundredthsAboveTheGroundStillStandOnIt) {
    // The ground test is a circle of 0.2 about her feet: 0.15 above the floor counts, 0.25 does not.
    LoadLevel();
    // Gravity goes off in both places: landing puts startgravityScale back on the body, so zeroing
    // the body alone would let her sink from the height under test.
    body->SetGravityScale(0);
    nilo->startgravityScale = 0;
    for (const auto& [above, grounded] : {std::pair{0.15f, true}, std::pair{0.25f, false}, std::pair{0.05f, true}}) {
        nilo->GetTransform().SetPosition({0, 0.5f + above, 0});  // the floor's top is at 0, her feet 0.5 below her
        body->SetVelocity({0, 0});
        const long long before = engine->GetClock().physicsStepCount;
        while (engine->GetClock().physicsStepCount == before) Frames(1);
        EXPECT_EQ(nilo->m_Grounded(), grounded) << "feet " << above << " above the floor";
    }
}

TEST_F(CharacterTest, JumpSetsTheVerticalSpeedExactlyAndASecondPressInTheAirDoesNothing) {
    LoadLevel();
    int jumps = 0;
    nilo->OnJumped.Add(this, 1, [&] { ++jumps; });
    nilo->CrispJump(0, false, true);
    EXPECT_FLOAT_EQ(body->Velocity().y, 12);
    EXPECT_TRUE(nilo->IsJump());
    EXPECT_FALSE(nilo->m_Grounded());
    // Gravity first takes some of the 12 away; a second jump would set it back to 12 and fail the
    // comparison.
    Frames(3);
    const float vy = body->Velocity().y;
    nilo->CrispJump(0, false, true);
    EXPECT_FLOAT_EQ(body->Velocity().y, vy);
    EXPECT_EQ(jumps, 1);
    nilo->m_CanJump = false;
    Seconds(2);  // landed again
    // Checked so that the refusal below comes from m_CanJump and not from her still being in the
    // air.
    ASSERT_TRUE(nilo->m_Grounded());
    EXPECT_FALSE(nilo->IsJump());
    nilo->CrispJump(0, false, true);
    EXPECT_EQ(jumps, 1);  // jumping forbidden
}

TEST_F(CharacterTest, GravityPauseFallsToZeroAndRisesBackFramePerFrame) {
    LoadLevel();
    // In the air and not jumping, so nothing else touches the gravity scale.
    nilo->Object().GetTransform().SetPosition({0, 30, 0});
    Frames(2);
    const float start = nilo->startgravityScale;
    nilo->StartRoutine(nilo->DisableGravityForSec(0.25f));
    // The routine runs to its first wait as it starts, so the scale is already at 0.84 here; this
    // value and 13 frames make the 14 expected.
    std::vector<float> seen{body->GravityScale() / start};
    for (int i = 0; i < 13; ++i) {
        Frames(1);
        seen.push_back(body->GravityScale() / start);
    }
    // Within each half the scale moves by 0.16 of its start value a frame. The fall overshoots
    // zero to -0.12, the rise overshoots to 1.08, and the last frame puts back exactly 1.
    const std::vector<float> expected{0.84f, 0.68f, 0.52f, 0.36f, 0.20f, 0.04f, -0.12f,
                                      0.28f, 0.44f, 0.60f, 0.76f, 0.92f, 1.08f, 1.0f};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << "frame " << i;
}

TEST_F(CharacterTest, ApexPauseStartsOncePerJumpAndLandingEndsIt) {
    LoadLevel();
    nilo->CrispJump(0, false, true);
    int frames = 0;
    while (!nilo->highPt && frames++ < 120) Frames(1);
    ASSERT_TRUE(nilo->highPt);
    EXPECT_LT(body->Velocity().y, 2.0f);
    // The pause starts in the first step below 2: one step of gravity (3 x 9.81 x 0.02) under it at most.
    EXPECT_GT(body->Velocity().y, 2.0f - 3 * 9.81f * 0.02f - 0.05f);
    EXPECT_LT(body->GravityScale(), nilo->startgravityScale);
    // Land during the pause: put her feet on the floor.
    nilo->Object().GetTransform().SetPosition({0, 0.5f, 0});
    // She may still be rising at just under 2, and ground touched on the way up does not end a
    // jump.
    body->SetVelocity({0, 0});
    const long long before = engine->GetClock().physicsStepCount;
    while (engine->GetClock().physicsStepCount == before) Frames(1);
    EXPECT_TRUE(nilo->m_Grounded());
    EXPECT_FLOAT_EQ(body->GravityScale(), nilo->startgravityScale);
    EXPECT_FALSE(nilo->highPt);
}

TEST_F(CharacterTest, TouchingGroundWhileRisingKeepsTheJump) {
    LoadLevel();
    // No frame runs in between: m_Grounded(true) judges by the body's speed at the call, so 0.5
    // upward keeps the jump and 0 ends it.
    nilo->IsJump(true);
    body->SetVelocity({0, 0.5f});
    nilo->m_Grounded(true);
    EXPECT_TRUE(nilo->IsJump());
    body->SetVelocity({0, 0});
    nilo->m_Grounded(true);
    EXPECT_FALSE(nilo->IsJump());
}

TEST_F(CharacterTest, PosesAndTheLastCallWinsForJumpPermission) {
    LoadLevel();
    nilo->SetSlipState(true);
    nilo->SetGlueState(false);
    EXPECT_TRUE(nilo->m_CanJump);
    // Both parts are non-zero to show that Respawn clears x but leaves y at 3, which
    // ResetVelocity(true) then clears.
    body->SetVelocity({-4, 3});
    nilo->Flip();
    nilo->InvokeDeath();
    EXPECT_FALSE(body->Simulated());
    nilo->Respawn();
    EXPECT_TRUE(body->Simulated());
    EXPECT_TRUE(nilo->FacingRight());
    EXPECT_GT(nilo->Object().GetTransform().LocalScale().x, 0);
    EXPECT_FLOAT_EQ(body->Velocity().x, 0);
    EXPECT_FLOAT_EQ(body->Velocity().y, 3);
    nilo->ResetVelocity(true);
    EXPECT_FLOAT_EQ(body->Velocity().y, 0);
    EXPECT_TRUE(nilo->m_CanJump);
}

}  // namespace
