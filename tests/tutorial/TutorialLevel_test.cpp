// The tutorial level on the real engine with the real scene file: each step frozen until its own
// action or its real-time timeout, a wrong action ignored, one step ending before the next begins,
// the pause rules, and a fall at the start that puts everything back as it was before the first step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/PlatformerCharacter2D.h"
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "placement/Platform.h"
#include "placement/PlatformSlectionEffect.h"
#include "level/PlatformSet.h"
#include "progress/Collectable.h"
#include "progress/RespawnManager.h"
#include "progress/RespawnPoint.h"
#include "tutorial/InGameObjectTutorial.h"
#include "tutorial/TutorialLevelController.h"
#include "tutorial/TutorialTrigger.h"
#include "tutorial_fixture.h"

using namespace nilo;

namespace {

class TutorialLevelTest : public testsupport::TutorialFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadFile("Tutorial"));
        ctrl = engine->FindComponent<TutorialLevelController>();
        ASSERT_TRUE(ctrl);
        enabledSub = ctrl->OnStepEnabled.Subscribe([this](int s) { events.push_back("+" + std::to_string(s)); });
        disabledSub = ctrl->OnStepDisabled.Subscribe([this](int s) { events.push_back("-" + std::to_string(s)); });
        ASSERT_TRUE(RunUntil([&] { return (lm = LevelManager::Find(*engine)) && lm->IsLevelStart(); }, 3));
    }
    // The timeout these tests watch is the component's default of four real seconds; the tutorial
    // scene itself holds a step until the player acts.
    void TimeOutAfterFourSeconds() { ctrl->stepWaitTime = 4; }
    TutorialTrigger* Trigger(int step) {
        for (TutorialTrigger* t : engine->FindComponents<TutorialTrigger>(true))
            if (t->TutorialStep() == step) return t;
        return nullptr;
    }
    // What the heroine's run into a trigger does.
    void Reach(int step) {
        TutorialTrigger* t = Trigger(step);
        ASSERT_TRUE(t);
        t->OnTutorialStepReached.Raise(step);
    }
    engine::SceneObject* Front(int height) {
        const PlatformSet::Queue* row = lm->platformSet->GetList(height);
        return row && !row->empty() ? row->front().Get() : nullptr;
    }
    // The tap on the offer of a row, as the strip camera delivers it.
    void Select(int height) {
        engine::SceneObject* front = Front(height);
        ASSERT_TRUE(front);
        front->GetComponent<Platform>()->OnTapped();
        Frames(1);
    }
    void Jump() {
        engine::VirtualButtons::Press("Jump");
        Frames(1);
        engine::VirtualButtons::Release("Jump");
        Frames(1);
    }
    bool OnStrip(int height) {
        engine::Camera* strip = ctrl->platformCamera.Get();
        engine::SceneObject* front = Front(height);
        return strip && strip->Object().ActiveInHierarchy() && front &&
               strip->VisibleWorldRect().Contains(front->GetTransform().Position().xy());
    }
    bool InterfaceShown() { return ctrl->inGameUI && ctrl->inGameUI->ActiveSelf(); }

    TutorialLevelController* ctrl = nullptr;
    LevelManager* lm = nullptr;
    std::vector<std::string> events;
    // Members of this class are destroyed before the base destructor resets the engine, and these
    // two before the events vector they write to, so the subscriptions go first.
    engine::Subscription enabledSub, disabledSub;
};

TEST_F(TutorialLevelTest, WithNoInputTheFirstStepFreezesTheWorldShowsItsHintsAndEndsAfterFourRealSeconds) {
    TimeOutAfterFourSeconds();
    EXPECT_FALSE(ctrl->platformCamera->Object().ActiveSelf()) << "no strip before the first step";
    EXPECT_FALSE(ctrl->characterController->m_CanJump);
    ASSERT_TRUE(RunUntil([&] { return ctrl->curStep == 1; }, 5)) << "she runs into the first trigger";

    EXPECT_EQ(engine->TimeScale(), 0.0f);
    EXPECT_EQ(lm->LevelState, LevelStates::Tutorial);
    EXPECT_TRUE(Shown("Tutorial Step 1"));
    EXPECT_FALSE(InterfaceShown());
    EXPECT_TRUE(Shown("Tap Finger"));
    EXPECT_TRUE(Shown("Arrow"));
    EXPECT_TRUE(OnStrip(1));
    EXPECT_FALSE(OnStrip(2)) << "only the first row is offered";
    EXPECT_FALSE(OnStrip(3));
    const engine::Vec3 finger = ctrl->tapFinger->GetTransform().Position();
    const engine::Vec3 offer = Front(1)->GetTransform().Position();
    EXPECT_NEAR(finger.x - offer.x, 1.5f, 1e-4f);
    EXPECT_NEAR(finger.y - offer.y, -0.35f, 1e-4f);

    const double gameTime = engine->GetClock().time;
    Seconds(3.9);
    EXPECT_EQ(ctrl->curStep, 1) << "the step waits in real time while the world stands still";
    EXPECT_EQ(engine->GetClock().time, gameTime);
    Seconds(0.2);
    EXPECT_EQ(ctrl->curStep, -1);
    EXPECT_EQ(engine->TimeScale(), 1.0f);
    EXPECT_EQ(lm->LevelState, LevelStates::Normal);
    EXPECT_FALSE(lm->IsWorldIdle());
    EXPECT_FALSE(Shown("Tutorial Step 1"));
    EXPECT_FALSE(Shown("Tap Finger"));
    EXPECT_FALSE(Shown("Arrow"));
    EXPECT_TRUE(InterfaceShown());
    EXPECT_EQ(events, (std::vector<std::string>{"+1", "-1"}));
}

// Names the action that ends a step; the test uses the other action as the wrong one.
struct StepCase {
    int step;
    bool endedByJump;  // else by picking a platform
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TutorialStepTest : public TutorialLevelTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TutorialStepTest, EndsByItsOwnActionAndIgnoresTheOther) {
    const StepCase c = GetParam();
    // Step 3 does not begin until a higher platform lies ahead of her, so one from row 2 has to be
    // laid before its trigger is raised.
    if (c.step == 3) Select(2);  // the higher platform she is to hop onto
    Reach(c.step);
    ASSERT_EQ(ctrl->curStep, c.step);
    EXPECT_TRUE(Shown("Tutorial Step " + std::to_string(c.step)));
    EXPECT_EQ(engine->TimeScale(), c.step == 4 ? 1.0f : 0.0f) << "the last step is read while the world runs";
    if (c.step == 3) {
        EXPECT_TRUE(ctrl->characterController->m_CanJump);
    }

    // The wrong action comes first, while the step is up: a pick from row 1 for the jump step, a
    // jump for the others.
    if (c.endedByJump) Select(1);
    else Jump();
    // Two more frames give a delayed reaction the chance to show before the step is checked.
    Frames(2);
    EXPECT_EQ(ctrl->curStep, c.step) << "the wrong action leaves the step up";

    if (c.endedByJump) Jump();
    else Select(1);
    EXPECT_EQ(ctrl->curStep, -1);
    EXPECT_FALSE(Shown("Tutorial Step " + std::to_string(c.step)));
    EXPECT_EQ(engine->TimeScale(), 1.0f);
    EXPECT_EQ(lm->LevelState, LevelStates::Normal);
    EXPECT_TRUE(InterfaceShown());
}

// Step 3 is the only one ended by a jump. The generator names the cases Step1 to Step4, so a
// failure tells which step broke.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialStepTest,
                         ::testing::Values(StepCase{1, false}, StepCase{2, false}, StepCase{3, true}, StepCase{4, false}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step); });

// The tap finger's effect plays 0.6 s into the step and then every 1.2 s of real time, while the
// world stands still, until the step ends.
TEST_F(TutorialLevelTest, TheTapEffectPlaysAtSixTenthsOfASecondThenEveryOneAndAFifthSeconds) {
    auto* effect = engine->FindComponent<PlatformSlectionEffect>();
    ASSERT_TRUE(effect && effect->particle);
    engine::ParticleSystem* burst = effect->particle.Get();
    burst->Stop(true);
    Reach(1);
    std::vector<int> playedAt;  // frames into the step
    for (int frame = 1; frame <= 230; ++frame) {  // the step ends after 4 s
        Frames(1);
        if (burst->IsPlaying()) {
            playedAt.push_back(frame);
            burst->Stop(true);
        }
    }
    ASSERT_EQ(playedAt.size(), 3u) << "at 0.6, 1.8 and 3.0 s";
    EXPECT_NEAR(playedAt[0], 36, 2);
    EXPECT_NEAR(playedAt[1] - playedAt[0], 72, 2);
    EXPECT_NEAR(playedAt[2] - playedAt[1], 72, 2);
}

TEST_F(TutorialLevelTest, ReachingTheSecondTriggerEndsTheFirstStepBeforeTheSecondBegins) {
    Reach(1);
    // No frame runs between the two triggers, so the first step can only have been ended by the
    // second trigger, not by its timeout or an action.
    Reach(2);
    EXPECT_EQ(events, (std::vector<std::string>{"+1", "-1", "+2"}));
    EXPECT_EQ(ctrl->curStep, 2);
    EXPECT_FALSE(Shown("Tutorial Step 1"));
    EXPECT_TRUE(Shown("Tutorial Step 2"));
    EXPECT_EQ(engine->TimeScale(), 0.0f) << "the new step freezes the world again";
    EXPECT_TRUE(OnStrip(2)) << "the second row is offered";
    EXPECT_NEAR(ctrl->tapFinger->GetTransform().Position().y - Front(2)->GetTransform().Position().y, -0.35f, 1e-4f);
}

// The strip refills its slots whenever the pool changes and a respawn shows every row again: none of
// it may bring the second row out before its step, nor take it away when its step asks for it.
TEST_F(TutorialLevelTest, TheSecondRowStaysHiddenUntilItsStepAndIsOfferedWheneverItsStepComes) {
    Reach(1);
    // Taking the front platform of row 1 and putting it back changes the pool twice, which makes
    // the strip refill while row 2 must stay hidden.
    engine::SceneObject* returned = lm->platformSet->PullPlatform(1);
    ASSERT_TRUE(returned);
    lm->platformSet->AddOneElementToList(returned, 1);  // what the reuser does with a passed platform
    EXPECT_FALSE(OnStrip(2)) << "a pool change during the first step";
    Select(1);
    EXPECT_FALSE(OnStrip(2)) << "after the first step";

    Reach(2);
    EXPECT_TRUE(OnStrip(2)) << "the second step";
    EXPECT_NEAR(ctrl->tapFinger->GetTransform().Position().y - Front(2)->GetTransform().Position().y, -0.35f, 1e-4f);
    RespawnPoint* checkpoint = nullptr;
    // Picks a respawn point other than the starting one, because a respawn at the start would put
    // the tutorial back to its beginning instead.
    for (RespawnPoint* p : engine->FindComponents<RespawnPoint>())
        if (p != RespawnManager::_singleton->startPoint.Get()) checkpoint = p;
    ASSERT_TRUE(checkpoint);
    // The checkpoint has to be registered before the handler is called by hand, so that the
    // handler sees a respawn at a checkpoint.
    RespawnManager::_singleton->RespawnReached(checkpoint);
    ctrl->OnPLayerRespawnHandler();  // a respawn at the checkpoint shows every row again
    EXPECT_TRUE(OnStrip(2)) << "after a respawn";
    Reach(2);
    EXPECT_TRUE(OnStrip(2)) << "the second step once more";
}

TEST_F(TutorialLevelTest, TheTapThatEndsAStepAlsoLaysThePlatformItTapped) {
    Reach(1);
    Reach(2);
    // Remembered before the tap, because afterwards the front of row 2 is no longer this platform.
    engine::SceneObject* offer = Front(2);
    ASSERT_TRUE(offer);
    Select(2);
    EXPECT_EQ(ctrl->curStep, -1);
    EXPECT_FALSE(lm->platformSet->Contains(offer)) << "taken from the strip";
    EXPECT_TRUE(offer->GetComponent<Platform>()->isMoving) << "laid in her path";
    EXPECT_LT(offer->GetTransform().Position().x, 50.0f);
}

TEST_F(TutorialLevelTest, TheJumpStepWaitsUntilThereIsAHigherPlatformToHopOnto) {
    Reach(3);
    EXPECT_EQ(ctrl->curStep, -1) << "nothing higher ahead of her";
    EXPECT_FALSE(Shown("Tutorial Step 3"));
    EXPECT_EQ(engine->TimeScale(), 1.0f);
    EXPECT_FALSE(ctrl->characterController->m_CanJump);
    Select(2);
    Frames(1);
    EXPECT_EQ(ctrl->curStep, 3) << "the higher platform is laid ahead of her";
    EXPECT_TRUE(Shown("Tutorial Step 3"));
    EXPECT_TRUE(ctrl->characterController->m_CanJump);

    // The card points at what it asks for, as the strip cards do: an arrow just above the jump button.
    ASSERT_TRUE(Shown("Jump Pointer"));
    const engine::SceneObject* step = engine->Find("Tutorial Step 3");
    const engine::Transform* button = step->GetTransform().Find("JumpButton");
    ASSERT_TRUE(button) << "the card's own jump button";
    const engine::Rect pointer = engine->Find("Jump Pointer")->GetComponent<engine::UIRect>()->CanvasRect();
    const engine::Rect target = button->Object().GetComponent<engine::UIRect>()->CanvasRect();
    const float middle = pointer.x + pointer.w / 2;
    EXPECT_GT(middle, target.x);
    EXPECT_LT(middle, target.x + target.w) << "over the button";
    EXPECT_GE(pointer.y, target.y + target.h) << "above it, not on it";
    EXPECT_LT(pointer.y - (target.y + target.h), 40.0f) << "close enough to read as pointing at it";
}

// Trigger 3 passed while the jump step could not be taught, and trigger 4 reached before it could:
// jumping must not stay forbidden for the rest of the run, and the step is still reported.
class WaitingJumpStepTest : public TutorialLevelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WaitingJumpStepTest, TheLastTriggerAllowsJumpingAndReportsTheJumpStep) {
    const bool respawnAtCheckpointBetween = GetParam();
    Reach(3);
    ASSERT_EQ(ctrl->curStep, -1) << "nothing higher ahead: the jump step waits";
    if (respawnAtCheckpointBetween) {
        RespawnPoint* checkpoint = nullptr;
        for (RespawnPoint* p : engine->FindComponents<RespawnPoint>())
            if (p != RespawnManager::_singleton->startPoint.Get()) checkpoint = p;
        ASSERT_TRUE(checkpoint);
        RespawnManager::_singleton->RespawnReached(checkpoint);
        ctrl->OnPLayerRespawnHandler();
    }
    Reach(4);
    EXPECT_TRUE(ctrl->characterController->m_CanJump);
    EXPECT_EQ(events, (std::vector<std::string>{"+3", "-3", "+4"}));
    EXPECT_EQ(ctrl->curStep, 4);
    EXPECT_FALSE(Shown("Tutorial Step 3"));
    EXPECT_TRUE(Shown("Tutorial Step 4"));
    EXPECT_EQ(engine->TimeScale(), 1.0f);
    Select(2);
    Frames(2);
    EXPECT_EQ(ctrl->curStep, -1);
    EXPECT_EQ(events.size(), 4u) << "the jump step does not come up later";
}

INSTANTIATE_TEST_SUITE_P(Runs, WaitingJumpStepTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RespawnBetween" : "Straight"; });

TEST_F(TutorialLevelTest, TheJumpStepIsNotShownWhileSheIsInTheAir) {
    // With the higher platform already laid, being in the air is the only thing left that can hold
    // the step back.
    Select(2);
    // Jumping is still forbidden at this point, so without this line the jump below would do
    // nothing.
    ctrl->characterController->m_CanJump = true;  // as after a respawn at the checkpoint
    Jump();
    ASSERT_TRUE(RunUntil([&] { return !ctrl->characterController->m_Grounded(); }, 1));
    Reach(3);
    EXPECT_EQ(ctrl->curStep, -1);
    EXPECT_EQ(engine->TimeScale(), 1.0f) << "she is not frozen in mid-air";
    // The step must stay away over the following frames too, not just at the moment the trigger is
    // raised.
    Frames(5);
    EXPECT_EQ(ctrl->curStep, -1);
}

TEST_F(TutorialLevelTest, LastStepUnderThePauseRestartsTheWorldWhenThePauseEnds) {
    Reach(4);
    // Step 4 runs at time scale 1, so the end of the pause has to bring back 1; treating it like
    // the frozen steps would leave the world at 0.
    lm->SetPauseState(true);
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    lm->SetPauseState(false);
    EXPECT_EQ(engine->TimeScale(), 1.0f) << "in the last step the world was running";
    EXPECT_EQ(lm->LevelState, LevelStates::Normal);
    EXPECT_FALSE(lm->IsWorldIdle());
}

TEST_F(TutorialLevelTest, AStepThatTimesOutUnderThePauseLeavesTheWorldFrozenUntilThePauseEnds) {
    TimeOutAfterFourSeconds();
    Reach(1);
    lm->SetPauseState(true);
    Seconds(4.1);
    EXPECT_EQ(ctrl->curStep, -1);
    EXPECT_EQ(lm->LevelState, LevelStates::Normal);
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    lm->SetPauseState(false);
    EXPECT_EQ(engine->TimeScale(), 1.0f);
    EXPECT_FALSE(lm->IsWorldIdle());
}

TEST_F(TutorialLevelTest, AFallBeforeAnyCheckpointPutsTheStartBackAndTheFirstStepFiresAgain) {
    TimeOutAfterFourSeconds();
    int respawns = 0;
    engine::Subscription sub = lm->OnPlayerRespawn.Subscribe([&] { ++respawns; });
    ASSERT_TRUE(RunUntil([&] { return ctrl->curStep == 1; }, 5));
    const engine::Vec3 hiddenRow2 = Front(2)->GetTransform().Position();
    // Nobody answers: the step times out and she runs off the start ground into the gap.
    ASSERT_TRUE(RunUntil([&] { return respawns == 1; }, 15));
    EXPECT_FALSE(ctrl->platformCamera->Object().ActiveSelf()) << "the strip is put away again";
    EXPECT_FALSE(ctrl->characterController->m_CanJump) << "jumping is forbidden again";
    EXPECT_FALSE(Trigger(1)->isFired);
    const engine::Vec3 row2 = Front(2)->GetTransform().Position();
    EXPECT_NEAR(row2.x, hiddenRow2.x - 10, 1e-4f) << "the hidden rows are shown again";
    events.clear();
    ASSERT_TRUE(RunUntil([&] { return ctrl->curStep == 1; }, 8));
    EXPECT_EQ(events, (std::vector<std::string>{"+1"}));
}

TEST_F(TutorialLevelTest, ATriggerThatNobodyHearsStaysArmed) {
    // A disabled controller leaves the trigger's event without a listener.
    ctrl->SetEnabled(false);
    TutorialTrigger* first = Trigger(1);
    const engine::SceneObject* heroine = lm->PlayerGO();
    // Waits until she is a full unit past the trigger, so it has really been crossed and not
    // merely approached.
    ASSERT_TRUE(RunUntil([&] { return heroine->GetTransform().Position().x > first->GetTransform().Position().x + 1; }, 5));
    EXPECT_FALSE(first->isFired);
    EXPECT_EQ(engine->TimeScale(), 1.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TutorialLevelTest, TheSnowflakeHintGoesWithItsSnowflakeAndStaysWhileItIsNotTaken) {
    auto* hint = engine->FindComponent<InGameObjectTutorial>();
    ASSERT_TRUE(hint && hint->collectable);
    Seconds(1);
    EXPECT_TRUE(Shown("Snowflake Hint"));
    // No frame runs before the next check, so the hint has to disappear within the event call.
    hint->collectable->OnCollected.Raise();  // what her touch on the flake raises
    EXPECT_FALSE(Shown("Snowflake Hint"));
}

}  // namespace
