// Input scripts: the parser names the bad line; a player on the virtual clock puts each command
// into the frame its time falls in, taps reach what they aim at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "support/temp_dir.h"
#include "engine/ui/ui_test_scene.h"

namespace engine {
namespace {

TEST(InputScriptParser, ReadsEveryCommand) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(ParseInputScript(R"(# a whole run
0.50 tap 640 360
0.6  down 10.5 20
0.7  up 10.5 20

1.2 tap-object "Offer 2"   # the second row
2.0 press Jump
2.1 release Jump
3.0 key Escape
3.5 key-down space
3.5 key-up Space
4.0 pad south
4.1 pad-down RightShoulder
4.2 pad-up RightShoulder
)", "input.txt", s, error)) << error;
    // Stops here on a wrong count, since the checks below index up to 11.
    ASSERT_EQ(s.commands.size(), 12u);
    EXPECT_EQ(s.commands[0].kind, InputCommandKind::Tap);
    EXPECT_EQ(s.commands[0].point, (Vec2{640, 360}));
    EXPECT_DOUBLE_EQ(s.commands[0].time, 0.5);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[1].point, (Vec2{10.5f, 20}));
    EXPECT_EQ(s.commands[3].kind, InputCommandKind::TapObject);
    EXPECT_EQ(s.commands[3].name, "Offer 2");
    EXPECT_EQ(s.commands[3].line, 6);
    EXPECT_EQ(s.commands[4].name, "Jump");
    EXPECT_EQ(s.commands[6].kind, InputCommandKind::KeyPress);
    EXPECT_EQ(s.commands[6].key, Key::Escape);
    EXPECT_EQ(s.commands[7].key, Key::Space);
    EXPECT_EQ(s.commands[9].kind, InputCommandKind::PadPress);
    EXPECT_EQ(s.commands[9].pad, GamepadButton::South);
    EXPECT_EQ(s.commands[10].kind, InputCommandKind::PadDown);
    EXPECT_EQ(s.commands[11].kind, InputCommandKind::PadUp);
    EXPECT_EQ(s.commands[11].pad, GamepadButton::RightShoulder);
}

TEST(InputScriptParser, ABadLineIsNamedWithItsNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0.5 tap 1 2\n\n# fine so far\n\n\n\n1.0 tapp 640 360\n", "input.txt:7: unknown command 'tapp'"},
        {"soon tap 1 2", "input.txt:1: expected a time in seconds (a number, 0 or more), got 'soon'"},
        {"-1 tap 1 2", "input.txt:1: expected a time in seconds (a number, 0 or more), got '-1'"},
        {"nan tap 1 2", "input.txt:1: expected a time in seconds (a number, 0 or more), got 'nan'"},
        {"1.0", "input.txt:1: a time without a command"},
        {"1 tap 640", "input.txt:1: tap takes a screen point x y in pixels, got 1 word"},
        {"1 tap 640 360 7", "input.txt:1: tap takes a screen point x y in pixels, got 3 words"},
        {"1 tap x 360", "input.txt:1: tap: expected two numbers, got 'x 360'"},
        {"1 tap-object \"Offer 2", "input.txt:1: unclosed quote"},
        {"1 tap-object Offer 2", "input.txt:1: tap-object takes a name, got 2 words"},
        {"1 press \"\"", "input.txt:1: press: the name is empty"},
        {"1 key Escpe", "input.txt:1: unknown key 'Escpe'"},
        {"1 pad A", "input.txt:1: unknown gamepad button 'A' (South, East, West, North, Start, LeftShoulder, "
                    "RightShoulder, DpadUp, ...)"},
        {"1 pad-down", "input.txt:1: pad-down takes a gamepad button name, got 0 words"},
        {"2 press Jump\n1 release Jump", "input.txt:2: time '1' is before the previous line's; times never go backwards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript s;
        s.commands.push_back({});  // a failed parse leaves what the caller had
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, "input.txt", s, error));
        EXPECT_EQ(error, c.message);
        // The last case tells the most: its first line is valid, so a parser that added commands
        // straight to s would leave two here.
        EXPECT_EQ(s.commands.size(), 1u);
    }
}

TEST(InputScriptFile, LoadsFromDiskAndNamesTheFileInErrors) {
    testsupport::TempDir dir;
    dir.Write("good.txt", "0.1 press Jump\n0.2 release Jump\n");
    dir.Write("bad.txt", "0.1 press Jump\n0.2 jump\n");
    std::string error;
    auto good = LoadInputScript(dir.File("good.txt"), error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->commands.size(), 2u);
    // The same string serves both failing loads; the exact comparisons show that each replaces the
    // text instead of adding to it.
    EXPECT_FALSE(LoadInputScript(dir.File("bad.txt"), error));
    EXPECT_EQ(error, dir.File("bad.txt") + ":2: unknown command 'jump'");
    EXPECT_FALSE(LoadInputScript(dir.File("missing.txt"), error));
    EXPECT_EQ(error, dir.File("missing.txt") + ": cannot read the input script");
}

// Records, per frame, what the game saw at step 4.
class Witness : public Component {
public:
    struct Seen {
        long long frame;
        std::string what;
    };
    std::vector<Seen> seen;
    // The order of the checks fixes the order of entries within a frame: pointer events, then the
    // jump button, keys and pad. GetGamepadButton reports the held state and so gives an entry for
    // every frame the button stays down, while the Down and Up calls mark only the frame of the
    // change.
    void OnFrame() override {
        long long f = Time::FrameCount();
        for (const PointerEvent& p : Input::PointerEvents())
            seen.push_back({f, std::string(p.phase == PointerPhase::Down ? "down " : "up ") +
                                   std::to_string(static_cast<int>(p.position.x)) + "," +
                                   std::to_string(static_cast<int>(p.position.y))});
        if (Input::GetButtonDown("Jump")) seen.push_back({f, "jump down"});
        if (Input::GetButtonUp("Jump")) seen.push_back({f, "jump up"});
        if (Input::GetBackKeyDown()) seen.push_back({f, "back"});
        if (Input::GetKeyUp(Key::Escape)) seen.push_back({f, "escape up"});
        if (Input::GetGamepadButtonDown(GamepadButton::Start)) seen.push_back({f, "start down"});
        if (Input::GetGamepadButton(GamepadButton::West)) seen.push_back({f, "west held"});
    }
};

std::vector<std::string> Lines(const std::vector<Witness::Seen>& seen) {
    std::vector<std::string> out;
    for (auto& s : seen) out.push_back(std::to_string(s.frame) + ": " + s.what);
    return out;
}

// The engine comes from the UIScene base, and bases are built before members, so the witness can
// be created in its initializer below.
class ScriptedRun : public ::testing::Test, public test::UIScene {
protected:
    // Checks with EXPECT because a GoogleTest ASSERT returns without a value and does not compile
    // in a function that returns one. The player comes back by reference so that a test can ask it
    // for its errors after the frames have run.
    InputScriptPlayer& Play(const std::string& text) {
        InputScript s;
        std::string error;
        EXPECT_TRUE(ParseInputScript(text, "input.txt", s, error)) << error;
        return PlayInputScript(engine, std::move(s));
    }
    Witness* witness = engine.CreateObject("witness").AddComponent<Witness>();
};

// A command belongs to the first frame that ends at or after its time: 0.51 s lies between 30/60
// and 31/60, so frame 30; 1.27 s is past 76/60 = 1.267, so frame 76.
TEST_F(ScriptedRun, EachCommandLandsInTheFrameItsTimeFallsIn) {
    // Frame n (counting from 0) runs at 1/60 s steps and ends at (n + 1) / 60 s.
    Play("0.50 tap 640 360\n"    // the 30th frame ends at exactly 0.5 s: frame 29
         "0.51 press Jump\n"     // inside frame 30
         "0.52 release Jump\n"   // frame 31
         "1.0 key Escape\n"      // frame 59, let go in frame 60
         "1.1 pad South\n"       // frame 65 (South is the jump), let go in frame 66
         "1.2 pad Start\n"       // frame 71
         "1.25 pad-down West\n"  // frames 74 to 75 ...
         "1.27 pad-up West\n");  // ... let go in frame 76
    Frames(80);
    // The whole record is compared, so an extra event fails too. A tap goes down and up within one
    // frame, whereas key and pad presses are let go one frame later. Start and West show no
    // release because the witness does not record one.
    EXPECT_EQ(Lines(witness->seen),
              (std::vector<std::string>{"29: down 640,360", "29: up 640,360", "30: jump down", "31: jump up", "59: back",
                                        "60: escape up", "65: jump down", "66: jump up", "71: start down", "74: west held",
                                        "75: west held"}));
}

TEST_F(ScriptedRun, TheScriptFollowsTheUnscaledClockSoItCanActDuringAPause) {
    // At scale 0 the scaled time stands still and would never reach 0.25 s; on the unscaled clock
    // frame 14 ends at 15/60 = 0.25 s.
    engine.SetTimeScale(0);
    Play("0.25 press Jump\n");
    Frames(20);
    ASSERT_EQ(Lines(witness->seen), (std::vector<std::string>{"14: jump down"}));
}

TEST_F(ScriptedRun, TapObjectTapsTheCentreOfTheObjectAsItsCameraShowsIt) {
    AddCamera("Level Camera", {0, 0}, 5, {0, 0, 1, 1}, 0);
    AddCamera("Platform Camera", {100, 0}, 5, {0.75f, 0, 0.25f, 1}, 1);
    AddTappable("Offer 2", {100, 1}, {1, 1});
    // Its centre lands at x = 640 + 480 = 1120, the same column as the middle of the strip. The
    // pillar is tall enough to lie behind the offer's tap point as well, yet only the offer may
    // hear that tap.
    AddTappable("Pillar", {480.0f / 72, 0}, {2, 8});
    Play("0.1 tap-object \"Offer 2\"\n0.2 tap-object Pillar\n");
    Frames(15);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Offer 2: down", "Offer 2: up", "Offer 2: click",
                                                   "Pillar: down", "Pillar: up", "Pillar: click"}));
    // The strip camera shows the offer at its viewport's centre, one unit (72 px) above the middle.
    ASSERT_GE(witness->seen.size(), 1u);
    // The strip starts at 0.75 * 1280 = 960 and is 320 px wide, so its middle is x = 1120; y
    // counts down, so one unit up is 360 - 72 = 288.
    EXPECT_EQ(witness->seen[0].what, "down 1120,288");
}

TEST_F(ScriptedRun, TapObjectFindsInterfaceElementsToo) {
    SceneObject& canvas = AddCanvas().Object();
    UIImage& resume = AddImage("Resume", canvas, {200, 100}, {100, 50});
    resume.Object().AddComponent<test::TapLog>()->log = &log;
    Play("0.1 tap-object Resume\n");
    Frames(10);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Resume: down", "Resume: up", "Resume: click"}));
    // The canvas position counts y upwards, so 100 becomes 720 - 100 = 620.
    EXPECT_EQ(witness->seen[0].what, "down 200,620");  // y down on screen
}

TEST_F(ScriptedRun, ATapOnAnObjectThatIsNotThereIsReportedWithItsLineAndTheRestPlays) {
    AddCamera("Level Camera", {0, 0}, 5, {0, 0, 1, 1}, 0);
    // The camera sees 640 / 72, about 8.9 units, to each side, so this object exists but is out of
    // view and must get a different message from a missing name.
    AddTappable("Far Away", {500, 0}, {1, 1});
    // Stands ahead of Play and Frames so that nothing the player logs can come before the capture.
    LogCapture capture;
    InputScriptPlayer& player = Play("0.1 tap-object Ghost\n0.2 tap-object \"Far Away\"\n0.3 press Jump\n");
    Frames(30);
    EXPECT_EQ(player.Errors(), (std::vector<std::string>{"input.txt:1: tap-object 'Ghost': no active object of that name",
                                                         "input.txt:2: tap-object 'Far Away': no camera shows it"}));
    EXPECT_TRUE(capture.Contains("input.txt:2: tap-object 'Far Away': no camera shows it"));
    EXPECT_TRUE(player.Finished());
    // The single entry shows that the failed taps sent no pointer events and that the press still
    // came on time, in the frame ending at 18/60 = 0.3 s.
    EXPECT_EQ(Lines(witness->seen), (std::vector<std::string>{"17: jump down"}));
}

}  // namespace
}  // namespace engine
