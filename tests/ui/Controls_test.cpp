// Remapping on the real settings popup of the main menu, by keys alone through the real host: a key
// chosen on the controls page is used from the next frame and kept in the preferences, so a
// restarted game on the same data folder jumps and lays rows with it; a key another action has, or
// one the menus keep, is refused with the reason shown; the assists are chosen on the same popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Assists.h"
#include "common/Controls.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/storage/preferences_service.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "placement/Platform.h"
#include "support/hosted_game.h"
#include "support/temp_dir.h"

namespace {

using engine::Key;

nilo::GameHostOptions OnDataFolder(const std::string& dataDir) {
    nilo::GameHostOptions options;
    options.dataDir = dataDir;
    return options;
}

// The game started on a data folder that outlives it, so a second start finds what the first kept.
class Game {
public:
    Game(const std::string& dataDir, const std::string& scene) : game(OnDataFolder(dataDir)) {
        game.Open(scene);
        Frames(40);
    }
    engine::Engine& Engine() { return game.Engine(); }
    engine::InputState& Input() { return game.Input(); }
    void Frames(int n) { game.Frames(n); }
    // A key pressed in one frame and let go in the next; what it did in its frame is recorded.
    void Press(Key key) {
        Input().QueueKey(key, true);
        Frames(1);
        jumped = jumped || engine::Input::GetButtonDown("Jump");
        Input().QueueKey(key, false);
        Frames(2);
    }
    std::string Focused() {
        engine::UIFocus& f = engine::UISystem::Of(Engine())->Focus();
        return f.Focused() && f.Visible() ? f.Focused()->Name() : "";
    }
    bool PressByKeys(const std::string& name) {
        for (int i = 0; i < 40 && Focused() != name; ++i) Press(Key::Tab);
        if (Focused() != name) return false;
        Press(Key::Enter);
        return true;
    }
    std::string Message() {
        engine::SceneObject* m = Engine().Find("Message");
        auto* t = m ? m->GetComponent<engine::UIText>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Main menu -> Settings -> Controls.
    void OpenControlsPage() {
        ASSERT_TRUE(PressByKeys("Settings"));
        ASSERT_TRUE(PressByKeys("Controls"));
        ASSERT_TRUE(Engine().Find("Controls Panel"));
    }

    testsupport::HostedGame game;
    bool jumped = false;
};

TEST(Remapping, AKeyChosenOnTheControlsPageIsSavedAndUsedAfterARestart) {
    const testsupport::TempDir data;
    {
        Game game(data.Path(), "Main Menu");
        game.OpenControlsPage();
        ASSERT_TRUE(game.PressByKeys("Jump Key"));
        game.Press(Key::J);
        ASSERT_TRUE(game.PressByKeys("Row 1 Key"));
        game.Press(Key::K);
        EXPECT_EQ(game.Message(), "");
        // Used from the next frame, in this run already.
        game.jumped = false;
        game.Press(Key::J);
        EXPECT_TRUE(game.jumped);
        EXPECT_EQ(engine::PreferencesService::Of(game.Engine()).GetInt("CONTROL_KEY_JUMP", -1), static_cast<int>(Key::J));
    }
    Game level(data.Path(), "Level 1");
    std::vector<int> laid;
    auto s = nilo::Platform::OnPlatformSelected.Subscribe([&](int h) { laid.push_back(h); });
    level.Press(Key::Space);
    EXPECT_FALSE(level.jumped) << "Space is no longer the jump";
    level.Press(Key::J);
    EXPECT_TRUE(level.jumped);
    level.Press(Key::Num1);
    level.Frames(20);
    level.Press(Key::K);
    EXPECT_EQ(laid, (std::vector<int>{1})) << "K lays the first row, 1 no longer does";
    level.Frames(20);  // the slot is filled again
    level.Press(Key::Keypad1);
    EXPECT_EQ(laid.size(), 2u) << "the number pad's 1 stays the first row";
}

TEST(Remapping, AKeyThatIsTakenOrKeptIsRefusedAndNothingChanges) {
    const testsupport::TempDir data;
    Game game(data.Path(), "Main Menu");
    game.OpenControlsPage();
    struct Case {
        Key key;
        const char* reason;
    };
    for (const Case c : {Case{Key::Num2, "Already used by another action (2 is already Row 2)"},
                         Case{Key::Tab, "That one stays as it is (Tab stays as it is)"}}) {
        SCOPED_TRACE(engine::KeyName(c.key));
        ASSERT_TRUE(game.PressByKeys("Row 1 Key"));
        game.Press(c.key);
        EXPECT_EQ(game.Message(), c.reason);
        EXPECT_EQ(nilo::Controls::KeyOf(game.Input(), "Row 1"), Key::Num1);
        EXPECT_EQ(nilo::Controls::KeyOf(game.Input(), "Row 2"), Key::Num2);
    }
    EXPECT_FALSE(engine::PreferencesService::Of(game.Engine()).HasKey("CONTROL_KEY_ROW_1"));
    // Escape while a key is awaited keeps the old one and stays on the page; the next walks back.
    ASSERT_TRUE(game.PressByKeys("Row 1 Key"));
    game.Press(Key::Escape);
    EXPECT_TRUE(game.Engine().Find("Controls Panel"));
    game.Press(Key::Escape);
    EXPECT_FALSE(game.Engine().Find("Controls Panel"));
    EXPECT_TRUE(game.Engine().Find("Settings Panel"));
    game.Press(Key::Escape);
    EXPECT_FALSE(game.Engine().Find("Settings Panel"));
    EXPECT_TRUE(game.Engine().Find("Main Panel")) << "the menu itself did not walk back";
}

TEST(Remapping, AGamepadChoosesButtonsOnThePageAndItsBackButtonCanBeChosenToo) {
    const testsupport::TempDir data;
    Game game(data.Path(), "Main Menu");
    auto pad = [&](engine::GamepadButton b) {
        game.Input().QueueGamepadButton(b, true);
        game.Frames(1);
        game.Input().QueueGamepadButton(b, false);
        game.Frames(2);
    };
    // To Settings, on to Controls and to Row 4's button, by the D-pad and South alone (the first
    // move only shows the focus).
    using engine::GamepadButton;
    const std::vector<std::pair<std::vector<GamepadButton>, const char*>> walk = {
        {{GamepadButton::DpadDown, GamepadButton::DpadDown, GamepadButton::DpadDown}, "Settings"},
        {{GamepadButton::DpadDown, GamepadButton::DpadRight}, "Controls"},
        {{GamepadButton::DpadDown, GamepadButton::DpadDown, GamepadButton::DpadDown, GamepadButton::DpadDown,
          GamepadButton::DpadRight},
         "Row 4 Pad"},
    };
    for (const auto& [moves, target] : walk) {
        for (GamepadButton b : moves) pad(b);
        ASSERT_EQ(game.Focused(), target);
        pad(GamepadButton::South);
    }
    pad(engine::GamepadButton::LeftTrigger);
    EXPECT_EQ(nilo::Controls::PadOf(game.Input(), "Row 4"), engine::GamepadButton::LeftTrigger);
    // East is the back key on the page, yet a button an action may want: here it is Row 3's.
    ASSERT_EQ(game.Focused(), "Row 4 Pad");
    pad(engine::GamepadButton::South);
    pad(engine::GamepadButton::East);
    EXPECT_EQ(game.Message(), "Already used by another action (East is already Row 3)");
    EXPECT_TRUE(game.Engine().Find("Controls Panel")) << "the press was taken as a choice, not as the way back";
    EXPECT_EQ(nilo::Controls::PadOf(game.Input(), "Row 4"), engine::GamepadButton::LeftTrigger);
    pad(engine::GamepadButton::East);  // now it walks back
    EXPECT_FALSE(game.Engine().Find("Controls Panel"));
    Game again(data.Path(), "Main Menu");
    EXPECT_EQ(nilo::Controls::PadOf(again.Input(), "Row 4"), engine::GamepadButton::LeftTrigger) << "kept";
}

TEST(Remapping, ResetGivesEveryActionItsDefaultAgain) {
    const testsupport::TempDir data;
    Game game(data.Path(), "Main Menu");
    std::string refusal;
    ASSERT_TRUE(nilo::Controls::SetKey(game.Engine(), "Jump", Key::J, refusal)) << refusal;
    ASSERT_TRUE(nilo::Controls::SetPad(game.Engine(), "Row 1", engine::GamepadButton::LeftTrigger, refusal)) << refusal;
    game.OpenControlsPage();
    ASSERT_TRUE(game.PressByKeys("Reset"));
    EXPECT_EQ(nilo::Controls::KeyOf(game.Input(), "Jump"), Key::Space);
    EXPECT_EQ(nilo::Controls::PadOf(game.Input(), "Row 1"), engine::GamepadButton::West);
    EXPECT_FALSE(engine::PreferencesService::Of(game.Engine()).HasKey("CONTROL_KEY_JUMP"));
}

TEST(Assists, TheSettingsOfTheMainMenuCycleTheGameSpeedAndSwitchReducedFlashing) {
    const testsupport::TempDir data;
    Game game(data.Path(), "Main Menu");
    ASSERT_TRUE(game.PressByKeys("Settings"));
    std::vector<int> speeds;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(game.PressByKeys("Speed"));
        speeds.push_back(engine::PreferencesService::Of(game.Engine()).GetInt("GAME_SPEED_PERCENT", -1));
    }
    EXPECT_EQ(speeds, (std::vector<int>{90, 80, 70, 60, 100}));
    ASSERT_TRUE(game.PressByKeys("Speed"));
    EXPECT_FLOAT_EQ(game.Engine().GameSpeed(), 0.9f) << "used at once";
    ASSERT_TRUE(game.PressByKeys("Flashing"));
    EXPECT_TRUE(nilo::Assists::ReduceFlashing(game.Engine()));
    EXPECT_EQ(game.Engine().Find("Flashing")->GetTransform().Find("Value")->Object().GetComponent<engine::UIText>()->text, "Soft");
}

}  // namespace

namespace {

TEST(SettingsInThePause, AMusicSwitchFlippedInThePopupShowsOnThePausePanelAtOnce) {
    const testsupport::TempDir data;
    Game game(data.Path(), "Level 1");
    game.Press(Key::Escape);
    engine::SceneObject* pausePlate = game.Engine().Find("Pause Plate");
    ASSERT_TRUE(pausePlate);
    auto shownOff = [&] { return pausePlate->GetTransform().Find("Music")->Find("Off")->Object().ActiveSelf(); };
    EXPECT_FALSE(shownOff());
    ASSERT_TRUE(game.PressByKeys("Settings"));
    ASSERT_TRUE(game.PressByKeys("Music"));
    EXPECT_EQ(engine::PreferencesService::Of(game.Engine()).GetInt("AUDIO_STATE_MUSIC", -1), 0);
    EXPECT_TRUE(shownOff()) << "the pause panel's switch follows the popup's";
    game.Press(Key::Escape);  // back on the pause panel: its own switch turns the music on again
    ASSERT_TRUE(game.PressByKeys("Music"));
    EXPECT_EQ(engine::PreferencesService::Of(game.Engine()).GetInt("AUDIO_STATE_MUSIC", -1), 1);
    EXPECT_FALSE(shownOff());
}

}  // namespace
