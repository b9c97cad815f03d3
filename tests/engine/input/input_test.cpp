// Keys, named buttons and the back key on the real engine: input queued between frames (or pressed
// during one) takes effect at step 1 of the next frame and "went down" lasts exactly that frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace engine {
namespace {

class InputFrames : public ::testing::Test {
protected:
    // Install puts the input system on the engine, and the reference to its state lets tests queue
    // raw keys, pad buttons and pointers, while the static Input queries read the outcome.
    InputFrames() : input(InputSystem::Install(engine).State()) { engine.CreateScene("test"); }
    // Runs a frame and says what the game would have seen during it.
    std::string Frame(const std::string& button = "Jump") {
        // The queries below run after the frame has ended and still give that frame's answers,
        // because queued input changes the state only when the next frame starts.
        engine.RunFrame(1.0 / 60);
        std::string seen;
        if (Input::GetButtonDown(button)) seen += "down ";
        if (Input::GetButton(button)) seen += "held ";
        if (Input::GetButtonUp(button)) seen += "up ";
        // Each word brings a trailing space, which is cut here: "down held " becomes "down held".
        // A frame with nothing to tell gives "-".
        return seen.empty() ? "-" : seen.substr(0, seen.size() - 1);
    }
    // Must stay declared before input: members are built in the order of declaration, and input's
    // initialiser passes this engine to Install.
    Engine engine;
    InputState& input;
};

TEST_F(InputFrames, AVirtualButtonGoesDownOnceAPressInTheFrameAfterThePress) {
    VirtualButtons::Press("Jump");
    EXPECT_FALSE(Input::GetButtonDown("Jump"));  // not before the next frame
    EXPECT_EQ(Frame(), "down held");
    EXPECT_EQ(Frame(), "held");
    EXPECT_EQ(Frame(), "held");
    VirtualButtons::Press("Jump");  // pressing what is held is no new press
    EXPECT_EQ(Frame(), "held");
    VirtualButtons::Release("Jump");
    EXPECT_EQ(Frame(), "up");
    EXPECT_EQ(Frame(), "-");
}

TEST_F(InputFrames, APressAndReleaseInOneCallStillGoesDownOnce) {
    VirtualButtons::Press("Jump");
    VirtualButtons::Release("Jump");
    // All three answers are true in one frame, so a quick tap is not lost on code that only asks
    // whether the button is held.
    EXPECT_EQ(Frame(), "down held up");
    EXPECT_EQ(Frame(), "-");
}

// Jump has three sources here: a key, a pad button and the on-screen button. It goes down with the
// first one pressed and up only with the last one let go; sources that join or leave in between
// cause no event.
TEST_F(InputFrames, SpaceAndTheGamepadsSouthButtonPressJumpAndOverlappingHoldsMakeOnePress) {
    input.QueueKey(Key::Space, true);
    EXPECT_EQ(Frame(), "down held");
    input.QueueGamepadButton(GamepadButton::South, true);
    VirtualButtons::Press("Jump");
    EXPECT_EQ(Frame(), "held");
    input.QueueKey(Key::Space, false);
    input.QueueGamepadButton(GamepadButton::South, false);
    EXPECT_EQ(Frame(), "held");  // the on-screen button still holds it
    VirtualButtons::Release("Jump");
    EXPECT_EQ(Frame(), "up");
    input.QueueGamepadButton(GamepadButton::South, true);
    EXPECT_EQ(Frame(), "down held");
    EXPECT_EQ(Frame(), "held");
}

TEST_F(InputFrames, APressMadeDuringAFrameIsHeardInTheNextOne) {
    struct PressInFrame : Component {
        std::vector<std::string> seen;
        void OnFrame() override {
            seen.push_back(Input::GetButtonDown("Jump") ? "down" : "-");
            // The press comes during frame 2, whose input is already settled. It is heard in frame
            // 3, the fourth entry of the list.
            if (Time::FrameCount() == 2) VirtualButtons::Press("Jump");
        }
    };
    auto* c = engine.CreateObject("presser").AddComponent<PressInFrame>();
    for (int i = 0; i < 5; ++i) engine.RunFrame(1.0 / 60);
    EXPECT_EQ(c->seen, (std::vector<std::string>{"-", "-", "-", "down", "-"}));
}

TEST_F(InputFrames, TheBackKeyIsEscapeOrTheAndroidBackKeyForOneFrame) {
    for (Key back : {Key::Escape, Key::AndroidBack}) {
        SCOPED_TRACE(KeyName(back));
        input.QueueKey(back, true);
        engine.RunFrame(1.0 / 60);
        EXPECT_TRUE(Input::GetBackKeyDown());
        EXPECT_TRUE(Input::GetKey(back));
        engine.RunFrame(1.0 / 60);
        EXPECT_FALSE(Input::GetBackKeyDown());  // held, but went down only once
        // Also needed for the loop: the second key must start with nothing held.
        input.QueueKey(back, false);
        engine.RunFrame(1.0 / 60);
        EXPECT_TRUE(Input::GetKeyUp(back));
        EXPECT_FALSE(Input::GetKey(back));
    }
    input.QueueKey(Key::Space, true);
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(Input::GetBackKeyDown());
}

TEST_F(InputFrames, AnyKeyDownCountsKeysPadButtonsClicksAndTouches) {
    struct Case {
        const char* what;
        std::function<void(InputState&)> queue;
    };
    // The last case queues down and up before the same frame. The pointer is already up when the
    // queries run, yet both AnyKeyDown and AnyKey must still report it for that frame.
    const Case cases[] = {
        {"a key", [](InputState& s) { s.QueueKey(Key::A, true); }},
        {"a pad button", [](InputState& s) { s.QueueGamepadButton(GamepadButton::Start, true); }},
        {"a click", [](InputState& s) { s.QueuePointer({PointerPhase::Down, 0, {10, 10}}); }},
        {"a touch that came and went", [](InputState& s) {
             s.QueuePointer({PointerPhase::Down, 1, {10, 10}});
             s.QueuePointer({PointerPhase::Up, 1, {10, 10}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lets go of what the previous case left held, such as the key or the pad button. The
        // frame after it applies the release, so each case starts from nothing down.
        input.QueueReleaseAll();
        engine.RunFrame(1.0 / 60);
        EXPECT_FALSE(Input::AnyKeyDown());
        c.queue(input);
        engine.RunFrame(1.0 / 60);
        EXPECT_TRUE(Input::AnyKeyDown());
        EXPECT_TRUE(Input::AnyKey());
        engine.RunFrame(1.0 / 60);
        EXPECT_FALSE(Input::AnyKeyDown());
    }
}

// Releasing everything goes through the normal path: the game sees Jump go up for one frame, so
// code that waits for the release is not left hanging.
TEST_F(InputFrames, LosingFocusLetsGoOfEverythingHeld) {
    input.QueueKey(Key::Space, true);
    input.QueuePointer({PointerPhase::Down, 0, {5, 5}});
    engine.RunFrame(1.0 / 60);
    input.QueueReleaseAll();
    EXPECT_EQ(Frame(), "up");
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_FALSE(Input::AnyKey());
}

TEST(InputWithoutEngine, QueriesSayNoAndPressesAreIgnored) {
    // No engine at all, or one without an input system: nothing crashes, nothing is down.
    VirtualButtons::Press("Jump");
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    // This engine has no input system installed. The press below is dropped, not kept for later,
    // so the frame that follows reports nothing.
    Engine engine;
    VirtualButtons::Press("Jump");
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::PointerEvents().empty());
}

TEST(KeyNames, ReadAsScriptsWriteThem) {
    EXPECT_EQ(KeyFromName("escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("Space"), Key::Space);
    EXPECT_EQ(KeyFromName("a"), Key::A);
    EXPECT_EQ(KeyFromName("7"), Key::Num7);
    EXPECT_EQ(KeyFromName("F12"), Key::F12);
    EXPECT_EQ(KeyFromName("AndroidBack"), Key::AndroidBack);
    EXPECT_EQ(KeyFromName("Escpe"), Key::Unknown);
    // A round trip through every key value from 1 up to Count. Two keys that share a name fail
    // here, since a name can lead back to only one of them.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k)) << KeyName(static_cast<Key>(k));
}

}  // namespace
}  // namespace engine
