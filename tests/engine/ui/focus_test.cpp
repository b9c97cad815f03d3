// Keys and gamepads on the interface: the focus moves over the buttons a tap could reach, starts on
// a panel's first button when it opens, is pressed as a tap presses, and is drawn as a ring that
// the pointer hides.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "ui_test_scene.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Three buttons in a row at the bottom and a popup (hidden at first) with two of its own over them.
class FocusScene : public test::UIScene {
public:
    explicit FocusScene(bool pixels = false) : UIScene(1280, 720, pixels) {
        canvas = &AddCanvas().Object();
        for (const char* name : {"Left", "Middle", "Right"}) {
            const float x = name[0] == 'L' ? 340.0f : name[0] == 'M' ? 640.0f : 940.0f;
            AddButton(name, *canvas, {x, 200});
        }
        popup = &AddImage("Popup", *canvas, {640, 360}, {1280, 720}, {0, 0, 0, 0.5f}).Object();
        AddButton("Yes", *popup, {540, 400});
        AddButton("No", *popup, {740, 400});
        popup->SetActive(false);
    }
    UIButton& AddButton(const std::string& name, SceneObject& parent, Vec2 at) {
        UIImage& image = AddImage(name, parent, at, {200, 80}, {0.2f, 0.2f, 0.6f, 1});
        auto* b = image.Object().AddComponent<UIButton>();
        buttons[name] = b;
        b->onClick.Add(this, static_cast<int>(log.size()) + 100 * static_cast<int>(name.size()),
                       [this, name] { log.push_back(name); });
        return *b;
    }
    void Key(Key key, bool shift = false) {
        InputState& s = InputSystem::Of(engine)->State();
        if (shift) s.QueueKey(Key::Shift, true);
        s.QueueKey(key, true);
        Frame();
        s.QueueKey(key, false);
        if (shift) s.QueueKey(Key::Shift, false);
        Frame();
    }
    std::string Focused() {
        SceneObject* o = ui->Focus().Focused();
        return o && ui->Focus().Visible() ? o->Name() : "";
    }
    SceneObject* canvas = nullptr;
    SceneObject* popup = nullptr;
    std::map<std::string, UIButton*> buttons;
};

TEST(Focus, TabAndShiftTabWalkTheButtonsInReadingOrderRoundAndRound) {
    FocusScene t;
    t.Frame();
    t.Key(Key::Tab);  // the first key shows the focus where it starts
    std::vector<std::string> seen{t.Focused()};
    for (int i = 0; i < 3; ++i) t.Key(Key::Tab), seen.push_back(t.Focused());
    t.Key(Key::Tab, true);
    seen.push_back(t.Focused());
    EXPECT_EQ(seen, (Log{"Left", "Middle", "Right", "Left", "Right"}));
}

TEST(Focus, APopupTakesTheFocusOnItsFirstButtonAndWhatItCoversIsOutOfReach) {
    FocusScene t;
    t.Frame();
    t.Key(Key::Right);
    t.Key(Key::Right);
    ASSERT_EQ(t.Focused(), "Middle");
    t.popup->SetActive(true);
    t.Frame();
    EXPECT_EQ(t.Focused(), "Yes");
    Log seen;
    for (int i = 0; i < 4; ++i) t.Key(Key::Tab), seen.push_back(t.Focused());
    EXPECT_EQ(seen, (Log{"No", "Yes", "No", "Yes"}));
    t.Key(Key::Enter);
    EXPECT_EQ(t.TakeLog(), (Log{"Yes"}));
    // Closed again: the focus goes back to the panel's first button.
    t.popup->SetActive(false);
    t.Frame();
    EXPECT_EQ(t.Focused(), "Left");
}

TEST(Focus, WhatEachKeyAndButtonDoes) {
    struct Case {
        const char* what;
        std::vector<std::pair<bool, int>> presses;  // (pad?, key or pad button)
        Log clicked;
        const char* focused;
    };
    auto key = [](Key k) { return std::pair<bool, int>{false, static_cast<int>(k)}; };
    auto pad = [](GamepadButton b) { return std::pair<bool, int>{true, static_cast<int>(b)}; };
    const Case cases[] = {
        {"Return presses the focused button", {key(Key::Right), key(Key::Right), key(Key::Enter)}, {"Middle"}, "Middle"},
        {"Space does too", {key(Key::Left), key(Key::Space)}, {"Left"}, "Left"},
        {"the keypad's Enter does too", {key(Key::Tab), key(Key::KeypadEnter)}, {"Left"}, "Left"},
        {"a move past the last button stays on it", {key(Key::Left), key(Key::Left), key(Key::Up)}, {}, "Left"},
        {"the D-pad moves and South presses",
         {pad(GamepadButton::DpadRight), pad(GamepadButton::DpadRight), pad(GamepadButton::DpadRight),
          pad(GamepadButton::South)},
         {"Right"},
         "Right"},
        {"a pressed key that is neither a move nor a press shows nothing", {key(Key::A)}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FocusScene t;
        t.Frame();
        InputState& s = InputSystem::Of(t.engine)->State();
        for (auto [isPad, code] : c.presses) {
            if (isPad) {
                s.QueueGamepadButton(static_cast<GamepadButton>(code), true);
                t.Frame();
                s.QueueGamepadButton(static_cast<GamepadButton>(code), false);
                t.Frame();
            } else {
                t.Key(static_cast<Key>(code));
            }
        }
        EXPECT_EQ(t.TakeLog(), c.clicked);
        EXPECT_EQ(t.Focused(), c.focused);
    }
}

TEST(Focus, AButtonMarkedToStartOnTakesTheFocusWhenItsPanelOpens) {
    FocusScene t;
    t.buttons["No"]->startsFocus = true;
    t.Key(Key::Tab);
    t.popup->SetActive(true);
    t.Frame();
    EXPECT_EQ(t.Focused(), "No");
}

TEST(Focus, ButtonsThatCannotBePressedOrAreKeptOutAreSkipped) {
    FocusScene t;
    t.buttons["Middle"]->interactable = false;
    t.buttons["Right"]->navigable = false;
    t.Frame();
    t.Key(Key::Tab);
    Log seen;
    for (int i = 0; i < 2; ++i) t.Key(Key::Tab), seen.push_back(t.Focused());
    EXPECT_EQ(seen, (Log{"Left", "Left"}));
}

TEST(Focus, TheRingIsDrawnAroundTheFocusedButtonAndThePointerHidesIt) {
    FocusScene t(true);
    auto gold = [&](int x, int y) {
        Image shot;
        EXPECT_TRUE(t.backend->ReadPixels(shot));
        const std::uint8_t* p = shot.At(x, y);
        return p[0] > 200 && p[1] > 150 && p[2] < 120;
    };
    // "Left" spans x 240..440, y 480..560 on screen (y down); the ring runs about 9 pixels outside it.
    t.Frame();
    EXPECT_FALSE(gold(340, 471));
    t.Key(Key::Tab);
    EXPECT_TRUE(gold(340, 471) || gold(340, 472) || gold(340, 470));
    // A tap elsewhere (on nothing) hides it; the tap on a button still presses it.
    t.Tap({940, 520});
    EXPECT_EQ(t.TakeLog(), (Log{"Right"}));
    EXPECT_FALSE(t.ui->Focus().Visible());
    EXPECT_FALSE(gold(340, 471) || gold(340, 472) || gold(340, 470));
    // Back on keys, the ring shows again where the focus was, without moving it.
    t.Key(Key::Right);
    t.Key(Key::Tab);
    EXPECT_EQ(t.Focused(), "Middle");
    t.Tap({940, 520});
    t.TakeLog();
    t.Key(Key::Left);
    EXPECT_EQ(t.Focused(), "Middle");
}

}  // namespace
}  // namespace engine
