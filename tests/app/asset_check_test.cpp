// A copy of the game's assets with something broken: the real nilo names it in one line at start
// and exits 2, and nilo --check-assets names every fault. The shipped assets have none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Swaps only the first match of `from`, in binary mode so every other byte stays as it was. The
// ASSERT returns from this function alone, before the file is rewritten: when `from` is absent the
// test is marked failed, but its caller carries on with that file undamaged.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Each instance owns a private copy, so damage never touches the source tree. `dir` must stay
// declared before `assets`, whose initializer reads its path.
struct Copy {
    testsupport::TempDir dir;
    fs::path assets = fs::path(dir.Path()) / "assets";
    Copy() { fs::copy(std::string(NILO_SOURCE_DIR) + "/assets", assets, fs::copy_options::recursive); }
    testsupport::CommandResult Nilo(const std::string& arguments) const {
        // The order of the redirections matters: stderr takes over the captured stream first, then
        // stdout is discarded, so `output` holds error lines only. A hang ends after 60 seconds
        // with timeout's own exit code, 124, which fails the checks for 2. `arguments` goes to the
        // shell unquoted, so callers quote names with spaces themselves.
        return testsupport::RunCommand("NILO_ASSETS='" + assets.string() + "' timeout 60 '" + NILO_EXE + "' " +
                                       arguments + " --data-dir '" + dir.Path() + "/data' 2>&1 >/dev/null");
    }
};

TEST(BrokenAssets, AreNamedInOneLineAtStartAndTheRunRefused) {
    // Each case pairs one kind of damage with a substring of the expected line; where the parser
    // words the rest, only the file name is given. 1e400 is well-formed JSON but beyond a double's
    // range of about 1.8e308.
    struct Damage {
        const char* label;
        void (*apply)(const fs::path& assets);
        const char* expected;
    } cases[] = {
        {"catalogue names a missing scene",
         [](const fs::path& a) { Replace(a / "Scenes.json", R"("sceneName": "Level 2")", R"("sceneName": "Level 2b")"); },
         "Scenes.json: item 6 names the scene 'Level 2b', which has no file 'scenes/Level 2b.json'"},
        {"empty scene list",
         [](const fs::path& a) { std::ofstream(a / "Scenes.json", std::ios::trunc) << R"({"sceneList": []})"; },
         "Scenes.json: the scene list is empty"},
        {"truncated animation", [](const fs::path& a) { fs::resize_file(a / "animation/ghost.json", 100); },
         "animation/ghost.json:"},
        {"animation holding 1e400",
         [](const fs::path& a) { Replace(a / "animation/ghost.json", R"("duration": 0.2)", R"("duration": 1e400)"); },
         "animation/ghost.json:"},
        {"invalid build settings",
         [](const fs::path& a) { std::ofstream(a / "build_settings.json", std::ios::trunc) << "{\"privacyPolicy\": "; },
         "build_settings.json:"},
        {"a missing sprite file", [](const fs::path& a) { fs::remove(a / "sprites/level_basics.json"); },
         "scenes/Level 1.json: no sprite named"},
        {"no sounds folder", [](const fs::path& a) { fs::remove_all(a / "sounds"); },
         "sounds: not a folder of sound definitions"},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.label);
        // A fresh copy per case keeps the faults from adding up, which the one-line check below
        // relies on.
        Copy copy;
        d.apply(copy.assets);
        const auto r = copy.Nilo("--headless --scene 'Level 1' --frames 30");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
        // rfind from position 0 can match only at the very start, making this a prefix test.
        EXPECT_EQ(r.output.rfind("nilo: ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find(d.expected), std::string::npos) << r.output;
    }
}

TEST(CheckAssets, NamesEveryFaultOfABrokenCopyAndNoneOfTheShippedAssets) {
    Copy copy;
    Replace(copy.assets / "Scenes.json", R"("sceneName": "Level 2")", R"("sceneName": "Level 2b")");
    fs::resize_file(copy.assets / "animation/ghost.json", 100);
    // Valid JSON of the wrong shape, an array instead of an object, so parsing alone would not
    // catch it.
    std::ofstream(copy.assets / "build_settings.json", std::ios::trunc) << "[]";
    std::ofstream(copy.assets / "templates/Broken.json", std::ios::trunc) << R"({"objects": [)";
    Replace(copy.assets / "scenes/Level 3.json", R"("template": "LevelFinish")", R"("template": "Nobody")");
    const auto r = copy.Nilo("--check-assets");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    for (const char* fault : {"nilo: Scenes.json: item 6 names the scene 'Level 2b'", "nilo: animation/ghost.json:",
                              "nilo: build_settings.json:", "nilo: templates/Broken.json:", "nilo: scenes/Level 3.json:"})
        EXPECT_NE(r.output.find(fault), std::string::npos) << fault << "\n" << r.output;
    // Five damaged files, five lines: a repeated fault or a follow-on message would raise the
    // count.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 5) << "each fault once: " << r.output;

    // Here both streams are kept, so the summary is found whichever one it is written to.
    const auto shipped = testsupport::RunCommand(std::string("NILO_ASSETS='") + NILO_SOURCE_DIR + "/assets' '" +
                                                 NILO_EXE + "' --check-assets 2>&1");
    EXPECT_EQ(shipped.exitCode, 0) << shipped.output;
    EXPECT_NE(shipped.output.find(": 0 faults"), std::string::npos) << shipped.output;
}

}  // namespace
