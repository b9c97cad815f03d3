// The level manager's run start, pause rules, death and respawn sequence, and finish, on the real
// engine with Nilo on a real physics body.
#include "level/LevelManager.h"

#include <string>
#include <vector>

#include "character/BoneAnimation.h"
#include "character/PlatformerCharacter2D.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Drives the level manager through its public calls and checks the sequence of events it raises.
// SetUp loads a fresh level and hooks listeners that append short words to one list, so a test can
// compare both which events came and in what order. A test then calls StartLevel, which runs past
// the start delay and empties the list, triggers a death, pause or finish, and steps an exact
// number of 1/60 s frames up to the moment a change is due.
class LevelManagerTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(testsupport::LevelScene()));
        lm = LevelManager::singleton;
        ASSERT_NE(lm, nullptr);
        lm->OnWorldMovingStateChanged.Add(this, 1, [this](bool idle) { events.push_back(idle ? "idle" : "moving"); });
        lm->OnLevelStart.Add(this, 1, [this] { events.push_back("start"); });
        // The word is logged before the answer is given, because PlayerDeathHandler raises the
        // follow-up events from inside this call; answering first would put "respawn" or "lost"
        // ahead of "die".
        lm->OnPlayerDie.Add(this, 1, [this](bool obstacle) {
            events.push_back(std::string("die:") + (obstacle ? "obstacle" : "wind"));
            // Stand-in for the life counter: it answers from inside the event.
            lm->PlayerDeathHandler(lives-- > 0);
        });
        lm->OnPlayerRespawn.Add(this, 1, [this] { events.push_back("respawn"); });
        lm->OnLevelLost.Add(this, 1, [this] { events.push_back("lost"); });
        lm->OnLevelFinish.Add(this, 1, [this] { events.push_back("finish"); });
    }
    // The half second is 30 frames and the extra frame is the one spent on first activation.
    // Clearing the list drops the start events, so a test sees just what it causes itself. A
    // failed ASSERT here returns from this helper alone; the calling test carries on.
    void StartLevel() {
        Seconds(0.5);
        Frames(1);
        ASSERT_TRUE(lm->IsLevelStart());
        events.clear();
    }
    LevelManager* lm = nullptr;
    std::vector<std::string> events;
    // Deaths that are still answered with a life left. The test precedes the decrement: 1 gives
    // true and leaves 0, and the next death gives false.
    int lives = 1;
};

// IsLevelStart and the LevelStart state are close to opposites: the state holds while the run is
// still waiting to begin, and IsLevelStart turns true once it has begun.
TEST_F(LevelManagerTest, CreationLeavesTheWorldIdleInLevelStart) {
    EXPECT_TRUE(lm->IsWorldIdle());
    EXPECT_FALSE(lm->IsLevelStart());
    EXPECT_EQ(lm->LevelState, LevelStates::LevelStart);
    ASSERT_NE(lm->platformSet, nullptr);
}

TEST_F(LevelManagerTest, StartsHalfASecondOfRealTimeAfterFirstActivationEvenAtTimeScaleZero) {
    for (float scale : {1.0f, 0.0f}) {
        engine->SetTimeScale(scale);
        Load(testsupport::LevelScene());
        // Each load brings a new manager, so the pointer has to be fetched again and the listeners
        // from SetUp no longer hear anything. That is why this test adds its own.
        lm = LevelManager::singleton;
        std::vector<std::string> seen;
        lm->OnWorldMovingStateChanged.Add(this, 2, [&](bool idle) { seen.push_back(idle ? "idle" : "moving"); });
        lm->OnLevelStart.Add(this, 2, [&] { seen.push_back("start"); });
        // First activation runs in the first frame; the run starts half a second of real time later.
        Frames(30);
        EXPECT_TRUE(seen.empty()) << "scale " << scale;
        // Frame 31 is 30 frames after the activation in frame 1, and 30/60 is the half second. The
        // same count must hold at scale 0, where a wait in scaled time would not end.
        Frames(1);
        EXPECT_EQ(seen, (std::vector<std::string>{"moving", "start"})) << "scale " << scale;
        EXPECT_EQ(lm->LevelState, LevelStates::Normal);
        EXPECT_FALSE(lm->IsWorldIdle());
    }
}

// Setting the same speed twice gives two events, so listeners cannot take an event to mean that
// the value changed.
TEST_F(LevelManagerTest, EverySpeedSetRaisesTheSpeedEvent) {
    std::vector<float> speeds;
    lm->OnLevelSpeedChanged.Add(this, 1, [&](float s) { speeds.push_back(s); });
    lm->SetLevelSpeed(2.5f);
    lm->SetLevelSpeed(2.5f);
    EXPECT_EQ(speeds, (std::vector<float>{2.5f, 2.5f}));
}

// One row per level state: what the world and the clock must look like once a pause is lifted in
// that state.
struct PauseCase {
    LevelStates state;
    bool idleAfterUnpause;
    float scaleAfterUnpause;
};

class PauseTable : public LevelManagerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTable, PausingHoldsEverythingAndUnpausingFollowsTheState) {
    StartLevel();
    // The state is set by hand, after the run has started, so each row tests the unpause rule
    // without playing through to that state.
    lm->LevelState = GetParam().state;
    std::vector<bool> pauses;
    lm->OnPauseStateChanged.Add(this, 2, [&](bool p) { pauses.push_back(p); });
    lm->SetPauseState(true);
    EXPECT_TRUE(lm->IsPaused());
    EXPECT_TRUE(lm->IsWorldIdle());
    EXPECT_EQ(engine->TimeScale(), 0);
    // Tracing has to be on before the unpause, since that call writes the line looked for below.
    engine::Log::SetTraceEnabled(true);
    engine::LogCapture log;
    lm->SetPauseState(false);
    engine::Log::SetTraceEnabled(false);
    EXPECT_FALSE(lm->IsPaused());
    EXPECT_EQ(lm->IsWorldIdle(), GetParam().idleAfterUnpause);
    EXPECT_EQ(engine->TimeScale(), GetParam().scaleAfterUnpause);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // Pause events come before the world-moving one, and the world event carries the idle flag.
    EXPECT_EQ(events.back(), GetParam().idleAfterUnpause ? "idle" : "moving");
    // Compared letter for letter with the manager's log text, so the spelling must stay as it is.
    // The check is skipped where tracing is not available.
    const bool tutorialLine = log.Contains("[LevelManager.SetpauseState] Tutorial mode isPasued: False isIdle: True");
    if (engine::Log::TraceAvailable()) {
        EXPECT_EQ(tutorialLine, GetParam().state == LevelStates::Tutorial);
    }
}

// Normal alone sets the world moving again. LevelStart and WaitingAfterRespawn stay idle but need
// the clock back at 1, as the respawn wait counts scaled time; Tutorial keeps time stopped.
INSTANTIATE_TEST_SUITE_P(States, PauseTable,
                         ::testing::Values(PauseCase{LevelStates::Normal, false, 1},
                                           PauseCase{LevelStates::LevelStart, true, 1},
                                           PauseCase{LevelStates::WaitingAfterRespawn, true, 1},
                                           PauseCase{LevelStates::Tutorial, true, 0}));

// From the death to the respawn the manager reports paused and her body is out of the simulation,
// yet the world is not idle. It goes idle only with the respawn, when the 3 s wait begins.
TEST_F(LevelManagerTest, DeathWithALifeLeftRespawnsAndHoldsTheWorldForTheRespawnDelay) {
    StartLevel();
    auto* nilo = Get<PlatformerCharacter2D>("Nilo");
    lm->PlayerDie(true);
    EXPECT_TRUE(lm->IsPaused());
    EXPECT_FALSE(nilo->Body()->Simulated());
    Frames(14);
    EXPECT_TRUE(events.empty());  // the world keeps moving meanwhile
    EXPECT_FALSE(lm->IsWorldIdle());
    Frames(1);  // 0.25 s of scaled time
    EXPECT_EQ(events, (std::vector<std::string>{"die:obstacle", "respawn", "idle"}));
    EXPECT_FALSE(lm->IsPaused());
    EXPECT_TRUE(nilo->Body()->Simulated());
    EXPECT_EQ(lm->LevelState, LevelStates::WaitingAfterRespawn);
    EXPECT_TRUE(lm->HasDelayedRespawn());
    events.clear();
    // 179 of the 180 frames of the wait, so the next single frame must end it.
    Seconds(3.0 - 1.0 / 60);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"moving"}));
    EXPECT_EQ(lm->LevelState, LevelStates::Normal);
    // The wait that ran out is gone: the on-screen button's next press is a jump again.
    EXPECT_FALSE(lm->HasDelayedRespawn());
    EXPECT_FALSE(lm->InterruptDelayedRespawn());
}

TEST_F(LevelManagerTest, TwoDeathsWithinAQuarterSecondAreOneDeathAndOneLife) {
    StartLevel();
    lives = 2;
    lm->PlayerDie(true);
    Frames(6);         // 0.1 s later a second deadly zone reports her, with no kill in between
    // The other flag value makes a second death visible: it would be logged as "die:wind". The
    // half second after it outlasts a quarter-second delay counted from either call.
    lm->PlayerDie(false);
    Seconds(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"die:obstacle", "respawn", "idle"}));
    EXPECT_EQ(lives, 1) << "one life taken";
}

TEST_F(LevelManagerTest, TheRespawnWaitShowsTheIdlePoseAndADeathWhileHeldLetsHerJumpAgain) {
    // The heroine's real skeleton, found by the controller when first active.
    Load(testsupport::LevelScene(R"(, {"id": "art", "name": "Art", "parent": "nilo",
        "components": [{"type": "SkeletonAnimation", "skeleton": "nilo"}, {"type": "BoneAnimation"}]})"));
    lm = LevelManager::singleton;
    // This manager is new and lacks the listener from SetUp, so the test has to answer the death
    // itself for a respawn to follow.
    lm->OnPlayerDie.Add(this, 2, [this](bool) { lm->PlayerDeathHandler(true); });
    StartLevel();
    auto* nilo = Get<PlatformerCharacter2D>("Nilo");
    auto* pose = Get<BoneAnimation>("Art");
    ASSERT_FALSE(pose->isIdle);
    // Glued when the death comes: she could not jump then.
    nilo->SetGlueState(true);
    ASSERT_FALSE(nilo->m_CanJump);
    lm->PlayerDie(true);
    Seconds(0.25);
    ASSERT_TRUE(lm->HasDelayedRespawn());
    EXPECT_TRUE(pose->isIdle) << "she stands idle while the world waits";
    EXPECT_TRUE(nilo->m_CanJump) << "restored, she may jump again";
    // Just past the 3 s wait, when the run resumes and the idle pose must end.
    Seconds(3.1);
    EXPECT_FALSE(pose->isIdle);
}

TEST_F(LevelManagerTest, DeathWithNoLifeLeftLosesTheLevelAndKeepsTheWorldRunning) {
    // With 0 the first death is already answered with false, which leads to "lost" in place of
    // "respawn" and "idle".
    lives = 0;
    StartLevel();
    lm->PlayerDie(false);
    Seconds(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"die:wind", "lost"}));
    EXPECT_EQ(lm->LevelState, LevelStates::Normal);
    EXPECT_FALSE(lm->IsWorldIdle());
    EXPECT_EQ(recorder->Result().outcome, "lost");
}

TEST_F(LevelManagerTest, PausingDuringTheRespawnWaitContinuesTheWaitWhereItStopped) {
    StartLevel();
    lm->PlayerDie(true);
    Seconds(0.25);
    Seconds(1.0);  // a third of the wait
    lm->SetPauseState(true);
    // Longer than the 2 s still to wait, so a wait that ran on during the pause would be over by
    // now.
    Seconds(5.0);  // paused: scaled time stands still
    lm->SetPauseState(false);
    EXPECT_TRUE(lm->IsWorldIdle());
    EXPECT_EQ(engine->TimeScale(), 1);
    // Drops what the pause and unpause logged, leaving "moving" as the one event to come.
    events.clear();
    Seconds(2.0 - 1.0 / 60);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"moving"}));
}

TEST_F(LevelManagerTest, InterruptingTheRespawnWaitStartsTheRunOnce) {
    StartLevel();
    EXPECT_FALSE(lm->InterruptDelayedRespawn());
    EXPECT_TRUE(events.empty());
    lm->PlayerDie(true);
    Seconds(0.25);
    events.clear();
    EXPECT_TRUE(lm->InterruptDelayedRespawn());
    EXPECT_EQ(events, (std::vector<std::string>{"moving"}));
    EXPECT_EQ(lm->LevelState, LevelStates::Normal);
    EXPECT_FALSE(lm->InterruptDelayedRespawn());
    // Outlasts the full 3 s, so a wait still running would add a second "moving".
    Seconds(4);
    EXPECT_EQ(events, (std::vector<std::string>{"moving"}));  // the stopped wait never ends the run again
}

TEST_F(LevelManagerTest, FinishRaisesTheFinishAQuarterSecondLaterWithOrWithoutTheAnimation) {
    for (bool animation : {false, true}) {
        // A level is won once: each case plays a level of its own.
        Load(testsupport::LevelScene());
        lm = LevelManager::singleton;
        lm->OnLevelFinish.Add(this, 2, [this] { events.push_back("finish"); });
        // Also empties the list of the first round's "finish", which would otherwise fail the
        // check for no events below.
        StartLevel();
        auto* nilo = Get<PlatformerCharacter2D>("Nilo");
        lm->FinishLevel(animation);
        // Only the animated finish takes her body out of the simulation; by the time the event is
        // raised it is back in either way.
        EXPECT_EQ(nilo->Body()->Simulated(), !animation);
        Frames(14);
        EXPECT_TRUE(events.empty());
        Frames(1);
        EXPECT_EQ(events, (std::vector<std::string>{"finish"}));
        EXPECT_TRUE(nilo->Body()->Simulated());
    }
    EXPECT_EQ(recorder->Result().outcome, "finished");
}

TEST_F(LevelManagerTest, ASecondManagerRemovesItsOwnComponent) {
    engine::SceneObject& other = engine->CreateObject("Second");
    auto* second = other.AddComponent<LevelManager>();
    // Taken before the frame runs, because the raw pointer cannot be used once the component is
    // gone, while the Ref then tests false. The object itself must survive.
    engine::Ref<LevelManager> ref(second);
    Frames(1);
    EXPECT_EQ(LevelManager::singleton, lm);
    EXPECT_FALSE(ref);
    EXPECT_NE(Find("Second"), nullptr);
}

}  // namespace
