// The strip from keys and gamepad buttons on the real first level through the real host: a row's
// key or button lays that row's offer as a tap does, and is refused where a tap would be (a blocked
// offer, a closed strip, a panel over it); the shoulder buttons move a drawn highlight that the
// trigger lays, and the pointer hides it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/GlobalParams.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "level/LevelManager.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/OfferHighlight.h"
#include "placement/Platform.h"
#include "placement/StripControls.h"
#include "support/hosted_game.h"

namespace {

using engine::GamepadButton;
using engine::Key;

class StripKeys : public ::testing::Test {
public:
    StripKeys() {
        game.Open("Level 1");
        Frames(60);  // the run has started, the strip is filled
        selected = nilo::Platform::OnPlatformSelected.Subscribe([this](int h) { laid.push_back(h); });
    }
    engine::Engine& Engine() { return game.Engine(); }
    engine::InputState& Input() { return game.Input(); }
    void Frames(int n) { game.Frames(n); }
    void Press(Key key) {
        Input().QueueKey(key, true);
        Frames(1);
        Input().QueueKey(key, false);
        Frames(20);  // the slot is refilled
    }
    void Press(GamepadButton b) {
        Input().QueueGamepadButton(b, true);
        Frames(1);
        Input().QueueGamepadButton(b, false);
        Frames(20);
    }
    nilo::ElementSetPlacerUI& Strip() { return *Engine().FindComponent<nilo::ElementSetPlacerUI>(); }
    nilo::OfferHighlight& Highlight() { return *Engine().FindComponent<nilo::OfferHighlight>(); }

    testsupport::HostedGame game;
    std::vector<int> laid;
    engine::Subscription selected;
};

TEST_F(StripKeys, EachRowsKeyAndButtonLaysThatRow) {
    ASSERT_EQ(Strip().Heights(), (std::vector<int>{1, 2}));
    Press(Key::Num2);
    Press(Key::Num1);
    Press(Key::Keypad2);
    Press(GamepadButton::West);
    Press(GamepadButton::North);
    EXPECT_EQ(laid, (std::vector<int>{2, 1, 2, 1, 2}));
    Press(Key::Num3);  // the level has no third row: nothing
    Press(Key::Num4);
    EXPECT_EQ(laid.size(), 5u);
}

TEST_F(StripKeys, AKeyIsRefusedWhereATapWouldBe) {
    struct Case {
        const char* what;
        std::function<void(StripKeys&)> before, after;
    };
    const Case cases[] = {
        {"a blocked offer",
         [](StripKeys& t) { t.Strip().Offer(1)->GetComponent<nilo::Platform>()->SetState(true); },
         [](StripKeys& t) { t.Strip().Offer(1)->GetComponent<nilo::Platform>()->SetState(false); }},
        {"a closed strip", [](StripKeys& t) { t.Strip().OnFinishDetectedHandler(); },
         [](StripKeys& t) { t.Engine().Find("Placement")->GetTransform().Find("Platform Camera")->Object().SetActive(true); }},
        {"the pause panel over the strip",
         [](StripKeys& t) { t.Press(Key::Escape); },
         [](StripKeys& t) { t.Press(Key::Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before(*this);
        Press(Key::Num1);
        EXPECT_TRUE(laid.empty());
        c.after(*this);
        Press(Key::Num1);
        EXPECT_EQ(laid, (std::vector<int>{1})) << "and once that is over the key lays again";
        laid.clear();
    }
}

TEST_F(StripKeys, TheShouldersMoveADrawnHighlightThatTheTriggerLaysAndThePointerHides) {
    EXPECT_EQ(Highlight().Shown(), nullptr) << "nothing drawn before keys or buttons play the strip";
    Press(GamepadButton::RightShoulder);
    EXPECT_EQ(Highlight().Shown(), Strip().Offer(2));
    Press(GamepadButton::RightShoulder);  // no row above the second
    EXPECT_EQ(Highlight().Shown(), Strip().Offer(2));
    Press(GamepadButton::RightTrigger);
    Press(GamepadButton::LeftShoulder);
    Press(GamepadButton::RightTrigger);
    EXPECT_EQ(laid, (std::vector<int>{2, 1}));
    EXPECT_EQ(Highlight().Shown(), Strip().Offer(1)) << "it follows the row's next offer";
    Input().QueuePointer({engine::PointerPhase::Down, 0, {640, 100}});
    Input().QueuePointer({engine::PointerPhase::Up, 0, {640, 100}});
    Frames(2);
    EXPECT_EQ(Highlight().Shown(), nullptr);
}

}  // namespace
