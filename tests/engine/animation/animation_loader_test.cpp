// Every animation asset loader stops at the first problem with one message naming file and place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/animation_assets.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/skeleton_definition.h"
#include "engine/animation/state_machine_definition.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// Feeds faulty JSON texts to the state machine and skeleton parsers and checks the message each
// gives back, then loads files from disk. A BadFile pairs a text with a piece of its expected
// message, and two parameterised suites run the same checks over their own lists. The disk tests
// go through LoadAnimationFile, which takes a path and the parser to apply to it. The last test
// walks the shipped animation folder and picks the parser by file name.
struct BadFile {
    const char* text;
    const char* message;  // the whole message must contain this
};

class StateMachineLoaderErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(StateMachineLoaderErrors, NameFileAndPlace) {
    std::string error;
    // The parser works on the text itself; the file name is only a label for its messages, so no
    // such file has to exist.
    EXPECT_FALSE(ParseStateMachine(GetParam().text, "animation/bad.json", error));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test: the message must open with the label and a colon.
    EXPECT_EQ(error.rfind("animation/bad.json:", 0), 0u) << error;
    // The place and reason may stand anywhere after that, so a case can leave out the parts of the
    // message it is not about.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateMachineLoaderErrors,
    ::testing::Values(
        BadFile{"{\n  \"states\": [\n    {\"name\": \"Idle\"},,\n  ]\n}", ":3:22: syntax error"},
        BadFile{R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Jmup", "exitTime": 1}]})",
                "transition 0: unknown target state 'Jmup'"},
        BadFile{R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Walk", "to": "Idle", "exitTime": 1}]})",
                "transition 0: unknown source state 'Walk'"},
        BadFile{R"({"states": [{"name": "A"}, {"name": "B"}],
                   "transitions": [{"from": "A", "to": "B", "conditions": ["isDead == true"]}]})",
                "transition 0, condition 0: unknown parameter 'isDead'"},
        BadFile{R"({"parameters": {"isDeath": "bool"}, "states": [{"name": "A"}, {"name": "B"}],
                   "transitions": [{"from": "A", "to": "B", "conditions": ["isDeath > 1"]}]})",
                "parameter 'isDeath' is a bool: compare it with == or !="},
        BadFile{R"({"parameters": {"Go": "trigger"}, "states": [{"name": "A"}, {"name": "B"}],
                   "transitions": [{"from": "A", "to": "B", "conditions": ["Go == true"]}]})",
                "parameter 'Go' is a trigger: it is tested by its name alone"},
        BadFile{R"({"parameters": {"speed": "float"}, "states": [{"name": "A"}, {"name": "B"}],
                   "transitions": [{"from": "A", "to": "B", "conditions": ["speed"]}]})",
                "parameter 'speed' is a float: compare it with a number"},
        BadFile{R"({"parameters": {"speed": "float"}, "states": [{"name": "A"}, {"name": "B"}],
                   "transitions": [{"from": "A", "to": "B", "conditions": ["speed > fast"]}]})",
                "'fast' is not a number"},
        BadFile{R"({"parameters": {"n": "int"}, "states": [{"name": "A"}, {"name": "B"}],
                   "transitions": [{"from": "A", "to": "B", "conditions": ["n == 1.5"]}]})",
                "compare it with a whole number"},
        BadFile{R"({"parameters": {"x": "double"}, "states": [{"name": "A"}]})", "parameter 'x': unknown type 'double'"},
        BadFile{R"({"parameters": {"x": {"type": "bool", "default": 1}}, "states": [{"name": "A"}]})",
                "parameter 'x': the default of a bool is true or false"},
        BadFile{R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
                "transition 0: needs conditions or an exitTime"},
        BadFile{R"({"states": [{"name": "A", "clip": "Wave"}]})", "state 'A': unknown clip 'Wave'"},
        BadFile{R"({"states": [{"name": "A", "sped": 2}]})", "state 'A': unknown field 'sped'"},
        BadFile{R"({"states": [{"name": "A"}, {"name": "A"}]})", "state 'A': a second state of that name"},
        BadFile{R"({"states": [{"name": "A", "speed": "fast"}]})", "state 'A', 'speed': expected a number"},
        BadFile{R"({"defaultState": "B", "states": [{"name": "A"}]})", "defaultState: unknown state 'B'"},
        BadFile{R"({"states": []})", "states: a layer needs a list of states"},
        BadFile{R"({"layers": [{"name": "Arms", "states": [{"name": "A"}],
                   "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]}]})",
                "layer 'Arms', transition 0: unknown target state 'Z'"},
        BadFile{R"({"states": [{"name": "A"}], "clips": {"W": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}}})",
                "clip 'W', track 0: unknown property 'colour'"}));

// A class of its own keeps the two case lists apart, since gtest binds an instantiation to the
// suite's name and these texts are meant for the other parser.
class SkeletonLoaderErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SkeletonLoaderErrors, NameFileAndPlace) {
    std::string error;
    EXPECT_FALSE(ParseSkeleton(GetParam().text, "animation/bad.skeleton.json", error));
    EXPECT_EQ(error.rfind("animation/bad.skeleton.json:", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonLoaderErrors,
    ::testing::Values(
        BadFile{"{\"bones\": [\n{\"name\": \"root\"}\n{\"name\": \"arm\"}]}", ":3:1: syntax error"},
        BadFile{R"({"bones": [{"name": "arm", "parent": "body"}, {"name": "body"}]})",
                "bone 'arm': unknown parent 'body'"},
        BadFile{R"({"bones": [{"name": "root"}, {"name": "root"}]})", "bone 'root': a second bone of that name"},
        BadFile{R"({"bones": [{"name": "root", "shapes": [{"kind": "elipse", "radius": 1, "fill": "#ffffff"}]}]})",
                "bone 'root': shape 1: unknown shape kind 'elipse'"},
        BadFile{R"({"bones": [{"name": "root", "length": -1}]})", "bone 'root': length must not be negative"},
        BadFile{R"({"bones": [{"name": "root"}], "animations": {"Run": {"bones": {"tail": {"rotation": [[0, 1]]}}}}})",
                "animation 'Run', bone 'tail': no bone of that name"},
        BadFile{R"({"bones": [{"name": "root"}], "animations": {"Run": {"bones": {"root": {"rotation": [[0, 1], [0, 2]]}}}}})",
                "animation 'Run', bone 'root', rotation: key 1: time 0 is not after 0"},
        BadFile{R"({"bones": [{"name": "root"}], "animations": {"Run": {"bones": {"root": {"rotation": [[0, 1]]}}}}})",
                "animation 'Run': duration must be above 0"},
        BadFile{R"({"bones": [{"name": "root"}], "animations": {"Run": {"duration": 1, "playCount": -2}}})",
                "animation 'Run': playCount must not be negative"},
        BadFile{R"({"bones": [{"name": "root"}], "defaultAnimation": "Fly"})", "defaultAnimation: unknown animation 'Fly'"},
        BadFile{R"({"bones": [{"name": "root"}], "drawOrder": ["root", "root"]})",
                "drawOrder 1: bone 'root' is listed twice"},
        BadFile{R"({"bones": [{"name": "root"}], "drawOrder": ["cape"]})", "drawOrder 0: unknown bone 'cape'"},
        BadFile{R"({"bones": []})", "bones: a skeleton needs a list of bones"}));

class TempFolder : public ::testing::Test {
protected:
    // Returns the full path of the new file, because LoadAnimationFile is given complete paths
    // here and not names below an asset folder.
    std::string Write(const std::string& name, const std::string& text) {
        temp.Write(name, text);
        return temp.File(name);
    }
    testsupport::TempDir temp;
    // Members are initialised in the order they are declared, so this must stay below temp, whose
    // path it copies.
    const std::filesystem::path dir = temp.Path();
};

TEST_F(TempFolder, FilesLoadFromDiskAndMissingOnesSaySo) {
    std::string error;
    // The smallest useful machine: states need no clip, and a trigger is tested by its bare name.
    // States written at the top level, without a list of layers, end up in layer 0, which the size
    // check below relies on.
    const std::string machine = Write("puff.json", R"({"parameters": {"Puff": "trigger"},
        "states": [{"name": "Hidden"}, {"name": "Show"}],
        "transitions": [{"from": "Hidden", "to": "Show", "conditions": ["Puff"]}]})");
    auto def = LoadAnimationFile(machine, ParseStateMachine, error);
    ASSERT_TRUE(def) << error;
    EXPECT_EQ(def->layers[0].states.size(), 2u);

    // Keys may be just time and value, without the two slope numbers. The length of 2 is written
    // out and must come back unchanged.
    const std::string clips = Write("clips.json", R"({"clips": {"Move": {"length": 2, "tracks": [
        {"path": "body", "property": "position.x", "keys": [[0, 0], [2, 4]]}]}}})");
    auto library = LoadAnimationFile(clips, ParseClipLibrary, error);
    ASSERT_TRUE(library) << error;
    EXPECT_FLOAT_EQ(library->Find("Move")->length, 2);

    // Built from the folder without writing anything, so the path is valid but the file is absent.
    const std::string missing = (dir / "none.json").string();
    EXPECT_FALSE(LoadAnimationFile(missing, ParseSkeleton, error));
    // Here the whole message is compared, not a part of it. It starts with the path exactly as
    // passed in, and the check is repeated with a second parser because the text must not depend
    // on which one was chosen.
    EXPECT_EQ(error, missing + ": cannot open the file");
    EXPECT_FALSE(LoadAnimationFile(missing, ParseStateMachine, error));
    EXPECT_EQ(error, missing + ": cannot open the file");
}

// The example assets shipped with the game load as they are.
TEST(AnimationAssetsTest, EveryShippedAnimationFileLoads) {
    // The folder comes from a macro set by the build, so the test does not depend on the directory
    // it is run from.
    const std::filesystem::path folder = std::filesystem::path(NILO_DEFAULT_ASSET_DIR) / "animation";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Only the last suffix counts as the extension, so names ending in .skeleton.json and
        // .clips.json pass this filter too.
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::string error;
        const std::string name = entry.path().filename().string();
        bool ok = false;
        // The two longer endings must be tested before the fallback, since a plain .json is taken
        // for a state machine. A new kind of animation file with its own ending needs a branch
        // here, or it is given to the wrong parser.
        if (name.ends_with(".skeleton.json"))
            ok = LoadAnimationFile(entry.path().string(), ParseSkeleton, error) != nullptr;
        else if (name.ends_with(".clips.json"))
            ok = LoadAnimationFile(entry.path().string(), ParseClipLibrary, error) != nullptr;
        else
            ok = LoadAnimationFile(entry.path().string(), ParseStateMachine, error) != nullptr;
        // A failed expectation does not end the loop, so one run lists every broken file with its
        // own message.
        EXPECT_TRUE(ok) << error;
    }
    // Without this, a folder holding no JSON files would pass with nothing loaded.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace engine
