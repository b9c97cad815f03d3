// The hints outside the tutorial level, on the real engine with the real scene files: the new-platform
// panel of a level (a tap too early ignored, a later tap or the timeout closing it, a pause keeping the
// world frozen), and the lose panel's tip, shown on the first three losses across restarts of the
// program and never again.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_system.h"
#include "engine/storage/saved_game_store.h"
#include "engine/ui/ui_rect.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "tutorial/NewPlatformTutorial.h"
#include "tutorial_fixture.h"

using namespace nilo;

namespace {

class NewPlatformHintTest : public testsupport::TutorialFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadFile("Level 4"));  // ice and glue: its hint comes up on the start ground
        hint = engine->FindComponent<NewPlatformTutorial>();
        ASSERT_TRUE(hint);
        ASSERT_TRUE(RunUntil([&] { return hint->curStep == 1; }, 5)) << "she runs into the hint's trigger";
        lm = LevelManager::Find(*engine);
    }
    // A finger on the panel, through the interface.
    void TapPanel() {
        engine::Vec2 at;
        engine::SceneObject* ok = engine->Find("OK");
        ASSERT_TRUE(ok);
        ASSERT_TRUE(ok->GetComponent<engine::UIRect>()->ScreenCentre(at));
        engine::InputState& s = engine::InputSystem::Of(*engine)->State();
        s.QueuePointer({engine::PointerPhase::Down, 0, at});
        s.QueuePointer({engine::PointerPhase::Up, 0, at});
        Frames(1);
    }
    bool InterfaceShown() { return hint->inGameUI && hint->inGameUI->ActiveSelf(); }
    void ExpectClosedAndRunning() {
        EXPECT_FALSE(Shown("Hint Panel"));
        EXPECT_EQ(engine->TimeScale(), 1.0f);
        EXPECT_EQ(lm->LevelState, LevelStates::Normal);
        EXPECT_FALSE(lm->IsWorldIdle());
        EXPECT_TRUE(InterfaceShown());
    }

    NewPlatformTutorial* hint = nullptr;
    LevelManager* lm = nullptr;
};

TEST_F(NewPlatformHintTest, ATapInTheFirstSecondIsIgnoredAndALaterOneClosesThePanelAtOnce) {
    EXPECT_TRUE(Shown("Hint Panel"));
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    EXPECT_EQ(lm->LevelState, LevelStates::Tutorial);
    EXPECT_FALSE(InterfaceShown());

    Seconds(0.5);
    TapPanel();
    EXPECT_TRUE(Shown("Hint Panel")) << "too early: the hint is not read yet";
    EXPECT_EQ(engine->TimeScale(), 0.0f);

    Seconds(0.6);
    TapPanel();
    ExpectClosedAndRunning();
}

TEST_F(NewPlatformHintTest, WithNoTapThePanelClosesAfterFourRealSeconds) {
    Seconds(3.9);
    EXPECT_TRUE(Shown("Hint Panel"));
    Seconds(0.2);
    ExpectClosedAndRunning();
}

TEST_F(NewPlatformHintTest, APanelThatClosesUnderThePauseLeavesTheWorldFrozenUntilThePauseEnds) {
    lm->SetPauseState(true);
    Seconds(4.1);
    EXPECT_FALSE(Shown("Hint Panel"));
    EXPECT_EQ(lm->LevelState, LevelStates::Normal);
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    lm->SetPauseState(false);
    ExpectClosedAndRunning();
}

class LoseTipTest : public testsupport::TutorialFixture {};

TEST_F(LoseTipTest, TheTipShowsOnTheFirstThreeLossesAcrossRestartsAndThenNeverAgain) {
    const std::string& key = GlobalParams::SAVE_PARAMS_LOSEPANELUITUTORIAL_COUNT;
    for (int loss = 1; loss <= 4; ++loss) {
        SCOPED_TRACE("loss " + std::to_string(loss));
        StartEngine();  // the program started again
        ASSERT_TRUE(LoadFile("Level 1"));
        Seconds(1);
        EXPECT_FALSE(Shown("Lose Panel"));
        LevelManager::Find(*engine)->PlayerDeathHandler(false);  // the last life gone
        Frames(2);
        ASSERT_TRUE(Shown("Lose Panel"));
        EXPECT_EQ(Shown("Continue Tip"), loss <= 3);
        engine.reset();  // the panel goes with the level
        EXPECT_EQ(engine::SavedGameStore(data.Path()).LoadInt(key), std::min(loss, 3));
    }
}

TEST_F(LoseTipTest, ALevelLeftWithoutALossCountsNothing) {
    ASSERT_TRUE(LoadFile("Level 1"));
    Seconds(1);
    engine.reset();
    EXPECT_FALSE(engine::SavedGameStore(data.Path()).Exists(GlobalParams::SAVE_PARAMS_LOSEPANELUITUTORIAL_COUNT));
}

TEST_F(LoseTipTest, WithoutHintTextsItRemovesItselfAndNeverTouchesTheSavedEntry) {
    ASSERT_TRUE(LoadText(R"({"objects": [{"id": "p", "name": "Panel", "components": [{"type": "LoseMenuTextTutorialUI"}]}]})"));
    Frames(1);
    engine::SceneObject* panel = engine->Find("Panel");
    ASSERT_TRUE(panel);
    panel->SetActive(false);
    panel->SetActive(true);
    panel->SetActive(false);
    Frames(1);
    EXPECT_EQ(panel->GetComponent<engine::Component>(), nullptr);
    EXPECT_FALSE(engine::SavedGameStore(data.Path()).Exists(GlobalParams::SAVE_PARAMS_LOSEPANELUITUTORIAL_COUNT));
}

}  // namespace
