// Every screen of the game played by keys alone, on the real scenes through the real host: Tab walks
// over exactly the buttons a person sees on it, Return presses the focused one and does what a tap
// on it does. A gamepad does the same with its D-pad and South button, East walks back and Start
// pauses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "progress/LifeController.h"
#include "support/hosted_game.h"

namespace {

using Names = std::set<std::string>;

class KeyboardScreens : public ::testing::Test {
protected:
    void Start(const std::string& scene) {
        ASSERT_TRUE(game.Started()) << game.Error();
        ASSERT_TRUE(game.Open(scene));
        Frames(40);
    }
    engine::Engine& Engine() { return game.Engine(); }
    engine::InputState& Input() { return engine::InputSystem::Of(Engine())->State(); }
    engine::UIFocus& Focus() { return engine::UISystem::Of(Engine())->Focus(); }
    void Frames(int n) { game.Frames(n); }
    void Key(engine::Key key) {
        Input().QueueKey(key, true);
        Frames(1);
        Input().QueueKey(key, false);
        Frames(2);
    }
    void Pad(engine::GamepadButton button) {
        Input().QueueGamepadButton(button, true);
        Frames(1);
        Input().QueueGamepadButton(button, false);
        Frames(2);
    }
    std::string Focused() {
        engine::SceneObject* o = Focus().Focused();
        return o && Focus().Visible() ? o->Name() : "";
    }
    // Every button Tab reaches, going once round (the first key only shows the focus).
    Names TabRound() {
        Key(engine::Key::Tab);
        Names seen;
        for (int i = 0; i < 40; ++i) {
            seen.insert(Focused());
            Key(engine::Key::Tab);
        }
        return seen;
    }
    // Tabs to the button of that name and presses Return; false when Tab never reaches it.
    bool PressByKeys(const std::string& name) {
        for (int i = 0; i < 40 && Focused() != name; ++i) Key(engine::Key::Tab);
        if (Focused() != name) return false;
        Key(engine::Key::Enter);
        return true;
    }
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }
    std::string SceneName() {
        const engine::Scene* s = Engine().ActiveScene();
        return s ? s->Name() : "";
    }
    bool Shown(const std::string& name) { return Engine().Find(name) != nullptr; }
    nilo::LevelManager* Level() { return nilo::LevelManager::Find(Engine()); }

    testsupport::HostedGame game;
};

TEST_F(KeyboardScreens, TheConsentQuestionIsAnsweredByKeys) {
    Start(nilo::GlobalParams::SCENE_FIRST);
    ASSERT_TRUE(Shown("Consent Screen"));
    Key(engine::Key::Tab);
    EXPECT_EQ(Focused(), "OK") << "the question starts on its answer, not on the policy above it";
    EXPECT_EQ(TabRound(), (Names{"OK", "Cancel", "Privacy policy"}));
    ASSERT_TRUE(PressByKeys("OK"));
    EXPECT_TRUE(RunUntil([&] { return !Shown("Consent Screen"); }, 1));
}

TEST_F(KeyboardScreens, TheMainMenuAndItsPopupsAreWalkedByKeysAndEscapeWalksBack) {
    Start(nilo::GlobalParams::SCENE_MAIN_MENU);
    EXPECT_EQ(TabRound(), (Names{"Play", "Levels", "Settings", "Rate", "Quit"}));
    // Escape opens the rate popup: its first button has the focus, the panel under it is out of reach.
    Key(engine::Key::Escape);
    EXPECT_EQ(Focused(), "Rate");
    EXPECT_EQ(TabRound(), (Names{"Rate", "Later"}));
    ASSERT_TRUE(PressByKeys("Later"));  // on to the quit popup, which starts on the safe answer
    EXPECT_EQ(Focused(), "Cancel");
    EXPECT_EQ(TabRound(), (Names{"OK", "Cancel"}));
    ASSERT_TRUE(PressByKeys("Cancel"));
    EXPECT_TRUE(Shown("Main Panel"));
    ASSERT_TRUE(PressByKeys("Levels"));
    EXPECT_TRUE(RunUntil([&] { return SceneName() == nilo::GlobalParams::SCENE_LEVELS_MENU; }));
}

TEST_F(KeyboardScreens, ArrowsMoveToTheNearestButtonThatWayOnTheMainMenu) {
    Start(nilo::GlobalParams::SCENE_MAIN_MENU);
    Key(engine::Key::Down);  // shows the focus on the first button
    EXPECT_EQ(Focused(), "Play");
    const std::pair<engine::Key, const char*> walk[] = {
        {engine::Key::Down, "Levels"}, {engine::Key::Down, "Settings"}, {engine::Key::Down, "Rate"},
        {engine::Key::Right, "Quit"},  {engine::Key::Right, "Quit"},    {engine::Key::Up, "Settings"},
        {engine::Key::Up, "Levels"},   {engine::Key::Up, "Play"},
    };
    for (const auto& [key, expected] : walk) {
        Key(key);
        EXPECT_EQ(Focused(), expected) << engine::KeyName(key);
    }
}

TEST_F(KeyboardScreens, TheLevelGridStartsOnTheLastOpenedLevelAndItsButtonsStartThem) {
    Start(nilo::GlobalParams::SCENE_LEVELS_MENU);
    Key(engine::Key::Tab);
    const Names reached = TabRound();
    EXPECT_TRUE(reached.count("Menu"));
    EXPECT_GE(reached.size(), 2u) << "the open level and the way back";
    ASSERT_TRUE(PressByKeys("Menu"));
    EXPECT_TRUE(RunUntil([&] { return SceneName() == nilo::GlobalParams::SCENE_MAIN_MENU; }));
}

TEST_F(KeyboardScreens, ThePausePanelAndItsSettingsAreReachedByKeysAndEscapeResumes) {
    Start("Level 1");
    ASSERT_TRUE(Level());
    // In play nothing takes the focus: Space is the jump.
    EXPECT_EQ(TabRound(), (Names{""}));
    Key(engine::Key::Escape);
    ASSERT_TRUE(Level()->IsPaused());
    EXPECT_EQ(Focused(), "Resume");
    EXPECT_EQ(TabRound(), (Names{"Resume", "Restart", "Menu", "Music", "Sound", "Language", "Adverts", "Settings"}));
    ASSERT_TRUE(PressByKeys("Adverts"));
    EXPECT_EQ(TabRound(), (Names{"Revoke", "Close", "Allow"}));
    ASSERT_TRUE(PressByKeys("Close"));
    ASSERT_TRUE(PressByKeys("Settings"));
    EXPECT_EQ(TabRound(), (Names{"Music", "Sound", "Language", "Speed", "Flashing", "Controls", "Close"}));
    Key(engine::Key::Escape);  // the settings close, the level stays paused
    ASSERT_TRUE(Level()->IsPaused());
    EXPECT_EQ(Focused(), "Resume");
    ASSERT_TRUE(PressByKeys("Resume"));
    EXPECT_FALSE(Level()->IsPaused());
}

TEST_F(KeyboardScreens, TheWinPanelsNextGoesOnByKeys) {
    Start("Level 1");
    ASSERT_TRUE(Level());
    Level()->FinishLevel(false);
    ASSERT_TRUE(RunUntil([&] { return Shown("Win Panel"); }, 2));
    Frames(60);
    EXPECT_EQ(Focused(), "");  // nobody used a key yet: no ring
    Key(engine::Key::Down);
    EXPECT_EQ(Focused(), "Next") << "the win panel starts on the way on";
    EXPECT_EQ(TabRound(), (Names{"Menu", "Restart", "Next"}));
    ASSERT_TRUE(PressByKeys("Next"));
    EXPECT_TRUE(RunUntil([&] { return SceneName() == "Level 2"; }, 20));
}

TEST_F(KeyboardScreens, TheLosePanelsRestartStartsTheLevelAgainByKeys) {
    Start("Level 1");
    ASSERT_TRUE(Level());
    auto* lives = Engine().FindComponent<nilo::LifeController>();
    while (lives->TryDecreaseLifeCount(1)) {
    }
    Level()->PlayerDeathHandler(false);
    ASSERT_TRUE(RunUntil([&] { return Shown("Lose Panel"); }, 2));
    const Names reached = TabRound();
    EXPECT_TRUE(reached.count("Menu") && reached.count("Restart")) << reached.size();
    nilo::LevelManager* before = Level();
    ASSERT_TRUE(PressByKeys("Restart"));
    EXPECT_TRUE(RunUntil([&] { return Level() && Level() != before; }, 20));
}

TEST_F(KeyboardScreens, TheFinalScenesButtonsAreReachedByKeys) {
    Start(nilo::GlobalParams::SCENE_FINAL);
    EXPECT_EQ(TabRound(), (Names{"Rate", "Menu"}));
    ASSERT_TRUE(PressByKeys("Menu"));
    EXPECT_TRUE(RunUntil([&] { return SceneName() == nilo::GlobalParams::SCENE_MAIN_MENU; }, 20));
}

TEST_F(KeyboardScreens, AGamepadWalksThePausePanelStartPausesAndEastWalksBack) {
    Start("Level 1");
    ASSERT_TRUE(Level());
    Pad(engine::GamepadButton::Start);
    ASSERT_TRUE(Level()->IsPaused());
    EXPECT_EQ(Focused(), "Resume");  // the pad is in use: the ring shows on the panel's first button
    Pad(engine::GamepadButton::DpadDown);
    EXPECT_EQ(Focused(), "Restart");
    Pad(engine::GamepadButton::East);
    EXPECT_FALSE(Level()->IsPaused());
    // In play East is no back key: it does not pause.
    Pad(engine::GamepadButton::East);
    EXPECT_FALSE(Level()->IsPaused());
    Pad(engine::GamepadButton::Start);
    ASSERT_TRUE(Level()->IsPaused());
    Pad(engine::GamepadButton::South);  // presses Resume, where the focus starts
    EXPECT_FALSE(Level()->IsPaused());
}

TEST_F(KeyboardScreens, ThePointerHidesTheRingAndStillTapsAsBefore) {
    Start(nilo::GlobalParams::SCENE_MAIN_MENU);
    Key(engine::Key::Down);
    ASSERT_EQ(Focused(), "Play");
    engine::Vec2 at;
    ASSERT_TRUE(Engine().Find("Levels")->GetComponent<engine::UIRect>()->ScreenCentre(at));
    Input().QueuePointer({engine::PointerPhase::Down, 0, at});
    Input().QueuePointer({engine::PointerPhase::Up, 0, at});
    Frames(1);
    EXPECT_FALSE(Focus().Visible());
    EXPECT_TRUE(RunUntil([&] { return SceneName() == nilo::GlobalParams::SCENE_LEVELS_MENU; }));
}

}  // namespace
