// The tester panel, opened the two ways a tester has (five quick taps on the version line,
// Ctrl+Shift+T), from the real panel template: its switches show on its labels, reach the life
// counter and the level grid of the scene loaded now and of later ones, and it hides and shows
// again without a second tester mode. Only a game started with --tester opens it at all.
#include <string>

#include "devtools/TestModeUI.h"
#include "devtools/TesterMode.h"
#include "devtools/TesterPanelOpener.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "progress/LifeController.h"
#include "scenes/LevelGridLayoutUI.h"
#include "support/game_fixture.h"
#include "support/hosted_game.h"

using namespace nilo;

namespace {

constexpr const char* kMenu = R"({"objects": [
    {"id": "keys", "name": "Tester Keys", "components": [{"type": "TesterPanelOpener", "tapsToOpen": 0, "listensToKeys": true}]},
    {"id": "c", "name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
    {"id": "v", "name": "Version", "parent": "c", "components": [{"type": "UIRect", "sizeDelta": [300, 40]}, {"type": "UIText", "text": "Version: 0.1.0", "raycastTarget": true}, {"type": "TesterPanelOpener"}]},
    {"id": "lives", "name": "Lives", "components": [{"type": "LifeController", "maxLifes": 3}]}]})";

class TesterPanelTest : public testsupport::GameFixture {
protected:
    // The panel's own behaviour, in a game started for testing.
    TesterPanelTest() : GameFixture(SystemProfile::LogicWithInterface()) { TesterPanelOpener::testerStart = true; }
    ~TesterPanelTest() override { TesterPanelOpener::testerStart = false; }

    engine::InputState& Input() { return engine::InputSystem::Of(*engine)->State(); }
    void Keys(std::initializer_list<engine::Key> held, engine::Key pressed) {
        for (engine::Key k : held) Input().QueueKey(k, true);
        Input().QueueKey(pressed, true);
        Frames(1);
        Input().QueueKey(pressed, false);
        for (engine::Key k : held) Input().QueueKey(k, false);
        Frames(1);
    }
    void Tap(const char* name) {
        engine::Vec2 at;
        ASSERT_TRUE(Find(name)->GetComponent<engine::UIRect>()->ScreenCentre(at)) << name;
        Input().QueuePointer({engine::PointerPhase::Down, 0, at});
        Input().QueuePointer({engine::PointerPhase::Up, 0, at});
        Frames(1);
    }
    bool PanelShown() { return Find("Tester Panel") != nullptr; }
    std::string Label(const char* name) { return Get<engine::UIText>(name)->text; }
};

TEST_F(TesterPanelTest, CtrlShiftTOpensThePanelAndHidesItAgainButTAloneDoesNothing) {
    ASSERT_TRUE(Load(kMenu));
    Frames(1);
    Keys({}, engine::Key::T);
    Keys({engine::Key::Ctrl}, engine::Key::T);
    EXPECT_FALSE(PanelShown());
    Keys({engine::Key::Ctrl, engine::Key::Shift}, engine::Key::T);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Label("Unlock Label"), "Levels unlocked: False");
    EXPECT_EQ(Label("God Mode Label"), "God Mode endbled: False");
    Keys({engine::Key::Ctrl, engine::Key::Shift}, engine::Key::T);
    EXPECT_FALSE(PanelShown());
    Keys({engine::Key::Ctrl, engine::Key::Shift}, engine::Key::T);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(engine->FindComponents<TesterMode>(true).size(), 1u) << "shown again, not brought twice";
}

TEST_F(TesterPanelTest, FiveQuickTapsOnTheVersionLineOpenItSlowOnesDoNot) {
    ASSERT_TRUE(Load(kMenu));
    Frames(1);
    for (int i = 0; i < 4; ++i) Tap("Version");
    Seconds(2.5);  // the fifth comes too late: it starts a new count
    Tap("Version");
    EXPECT_FALSE(PanelShown());
    for (int i = 0; i < 4; ++i) Tap("Version");
    EXPECT_TRUE(PanelShown());
    Tap("Close");
    EXPECT_FALSE(PanelShown());
}

TEST_F(TesterPanelTest, TheSwitchesReachTheLifeCounterAndTheGridNowAndInLaterScenes) {
    ASSERT_TRUE(Load(kMenu));
    Frames(1);
    Keys({engine::Key::Ctrl, engine::Key::Shift}, engine::Key::T);
    Tap("God Mode");
    EXPECT_EQ(Label("God Mode Label"), "God Mode endbled: True");
    EXPECT_TRUE(engine->FindComponent<LifeController>()->IsGodMode());
    Tap("Unlock");
    EXPECT_EQ(Label("Unlock Label"), "Levels unlocked: True");
    // A later scene: its life counter takes no life, its grid shows every level open.
    ASSERT_TRUE(Load(R"({"objects": [{"id": "lives", "name": "Lives", "components": [{"type": "LifeController", "maxLifes": 3}]},
        {"id": "g", "name": "Grid", "components": [{"type": "LevelGridLayoutUI"}]}]})", "Next"));
    auto* lives = engine->FindComponent<LifeController>();
    EXPECT_TRUE(lives->IsGodMode());
    EXPECT_TRUE(lives->TryDecreaseLifeCount(1));
    EXPECT_EQ(lives->curLifes, 3);
    EXPECT_TRUE(engine->FindComponent<LevelGridLayoutUI>(true)->isAllUnlocked);
    EXPECT_TRUE(TesterMode::singleton) << "the tester mode lasts for the run";
    // Switched off again, the next death takes a life.
    Tap("God Mode");
    EXPECT_FALSE(lives->IsGodMode());
}

TEST_F(TesterPanelTest, ATesterModeThatASceneBringsStillRemovesItself) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "m", "name": "Tester", "components": [{"type": "TesterMode"}]}]})"));
    Frames(1);
    EXPECT_FALSE(engine->FindComponent<TesterMode>(true));
    EXPECT_EQ(TesterMode::singleton, nullptr);
}

// The real main menu in the game as the host starts it: a player's keys and taps open nothing.
TEST(TesterStart, OnlyAGameStartedWithTheTesterOptionOpensThePanel) {
    for (const bool tester : {false, true}) {
        SCOPED_TRACE(tester ? "--tester" : "a player's game");
        GameHostOptions options;
        options.tester = tester;
        testsupport::HostedGame game(options);
        ASSERT_TRUE(game.Open("Main Menu"));
        engine::Engine& e = game.Engine();
        engine::InputState& input = engine::InputSystem::Of(e)->State();
        auto frames = [&](int n) { game.Frames(n); };
        frames(30);
        engine::Vec2 version;
        ASSERT_TRUE(e.Find("Version")->GetComponent<engine::UIRect>()->ScreenCentre(version));
        for (int i = 0; i < 5; ++i) {
            input.QueuePointer({engine::PointerPhase::Down, 0, version});
            input.QueuePointer({engine::PointerPhase::Up, 0, version});
            frames(1);
        }
        EXPECT_EQ(e.Find("Tester Panel") != nullptr, tester) << "five taps on the version line";
        if (engine::SceneObject* panel = e.Find("Tester Panel")) panel->SetActive(false);
        for (engine::Key k : {engine::Key::Ctrl, engine::Key::Shift, engine::Key::T}) input.QueueKey(k, true);
        frames(1);
        for (engine::Key k : {engine::Key::Ctrl, engine::Key::Shift, engine::Key::T}) input.QueueKey(k, false);
        frames(1);
        EXPECT_EQ(e.Find("Tester Panel") != nullptr, tester) << "Ctrl+Shift+T";
        EXPECT_EQ(TesterMode::singleton != nullptr, tester);
    }
}

}  // namespace
