// Bad command lines and input files: the real nilo refuses each with one line on stderr and exit
// status 2, before it runs anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

struct Refusal {
    const char* label;
    std::string arguments;  // after "nilo --headless"
    const char* expected;   // part of the one line
};

TEST(BadCommandLine, IsRefusedWithOneLineAndStatusTwo) {
    testsupport::TempDir dir;
    dir.Write("nope.input", "0.1 press Nope\n");
    ASSERT_EQ(::mkfifo(dir.File("fifo.input").c_str(), 0644), 0);
    const Refusal cases[] = {
        // Numbers that pass a plain number check but would switch the run's time limit off.
        {"seconds nan", "--seconds nan", "--seconds: expected a number of seconds from 0 to 604800, got 'nan'"},
        {"seconds huge", "--seconds 1e19", "--seconds: expected a number of seconds from 0 to 604800, got '1e19'"},
        {"frames beyond 64 bits", "--frames 99999999999999999999999",
         "--frames: expected a whole number of frames from 0 to 36288000, got '99999999999999999999999'"},
        {"screenshot frame beyond 64 bits", "--screenshot x.png --screenshot-frame 18446744073709551617",
         "--screenshot-frame: expected a whole number of frames from 1 to 36288000"},
        // An empty value is no value: --data-dir "" wrote into the player's own folder.
        {"seed empty", "--seed ''", "--seed: expected a value, got an empty one"},
        {"size empty", "--size ''", "--size: expected a value, got an empty one"},
        {"screenshot empty", "--screenshot ''", "--screenshot: expected a value, got an empty one"},
        {"data folder empty", "--data-dir ''", "--data-dir: expected a value, got an empty one"},
        {"audio out empty", "--audio-out ''", "--audio-out: expected a value, got an empty one"},
        {"level negative", "--level -1", "--level -1: the catalogue has"},
        {"scene empty", "--scene ''", "--scene: expected a scene name"},
        {"size with junk", "--size 1280x720junk", "--size: expected WIDTHxHEIGHT, got '1280x720junk'"},
        // Input scripts: a device and a FIFO are refused at once instead of read forever or waited on.
        {"input device", "--input /dev/zero", "/dev/zero: cannot read the input script ('/dev/zero' is a device"},
        {"input fifo", "--input '" + dir.File("fifo.input") + "'", "is a FIFO, not a file"},
        {"unknown button", "--input '" + dir.File("nope.input") + "'", "nope.input:1: no button named 'Nope'"},
    };
    for (const Refusal& c : cases) {
        const testsupport::CommandResult r = testsupport::RunCommand(
            std::string("NILO_ASSETS='") + NILO_SOURCE_DIR + "/assets' timeout 20 '" + NILO_EXE + "' --headless " +
            c.arguments + " 2>&1 >/dev/null");
        EXPECT_EQ(r.exitCode, 2) << c.label << ": " << r.output;
        EXPECT_EQ(r.output.rfind("nilo: ", 0), 0u) << c.label << ": " << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << c.label << ": one line: " << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.label << ": " << r.output;
    }
}

}  // namespace

namespace {

// A copy of the game's assets with one thing damaged: the run is refused at start with the
// damaged file named, rather than played without its art, its sounds or its finish.
TEST(DamagedAssets, AreNamedAndTheRunRefused) {
    struct Damage {
        const char* label;
        void (*apply)(const std::filesystem::path& assets);
        const char* scene;
        const char* expected;
    } cases[] = {
        {"truncated sprites file",
         [](const std::filesystem::path& a) { std::filesystem::resize_file(a / "sprites/platforms.json", 200); },
         "Level 1", "the game's art is damaged: 1 sprite file could not be read (sprites/platforms.json:"},
        {"no sounds folder", [](const std::filesystem::path& a) { std::filesystem::remove_all(a / "sounds"); },
         "Level 1", "sounds: not a folder of sound definitions"},
        {"a level without its finish",
         [](const std::filesystem::path& a) {
             std::ofstream(a / "scenes/Level 1.json")
                 << R"({"objects": [{"id": "rig", "template": "LevelRig"}, {"id": "nilo", "template": "Nilo"}]})";
         },
         "Level 1", "scenes/Level 1.json: a level without a finish (no FinishTrigger) cannot be played"},
    };
    for (const Damage& d : cases) {
        testsupport::TempDir dir;
        const std::filesystem::path assets = std::filesystem::path(dir.Path()) / "assets";
        std::filesystem::copy(std::string(NILO_SOURCE_DIR) + "/assets", assets, std::filesystem::copy_options::recursive);
        d.apply(assets);
        const testsupport::CommandResult r = testsupport::RunCommand(
            "NILO_ASSETS='" + assets.string() + "' timeout 20 '" + NILO_EXE + "' --headless --autoplay --scene '" +
            d.scene + "' 2>&1 >/dev/null");
        EXPECT_EQ(r.exitCode, 2) << d.label << ": " << r.output;
        EXPECT_NE(r.output.find("nilo: "), std::string::npos) << d.label << ": " << r.output;
        EXPECT_NE(r.output.find(d.expected), std::string::npos) << d.label << ": " << r.output;
    }
}

}  // namespace

namespace {

// What a script names is echoed quoted, cut and printable: a ten-megabyte name costs a short line,
// and bytes meant for the terminal never reach it.
TEST(BadInputScript, IsEchoedQuotedAndCut) {
    testsupport::TempDir dir;
    dir.Write("huge.input", "0.5 tap-object " + std::string(10'000'000, 'n') + "\n");
    dir.Write("escape.input", "0.5 tap-object \"\x1b[31mred\x07\"\n");
    dir.Write("bad-time.input", "1 press Jump\n0." + std::string(5'000'000, '0') + "1 press Jump\n");
    for (const char* script : {"huge.input", "escape.input", "bad-time.input"}) {
        SCOPED_TRACE(script);
        const testsupport::CommandResult r = testsupport::RunCommand(
            std::string("NILO_ASSETS='") + NILO_SOURCE_DIR + "/assets' timeout 60 '" + NILO_EXE +
            "' --headless --scene 'Level 1' --seconds 2 --data-dir '" + dir.Path() + "/data' --input '" +
            dir.File(script) + "' 2>&1 >/dev/null");
        EXPECT_EQ(r.exitCode, 2) << r.output.substr(0, 400);
        EXPECT_LT(r.output.size(), 1000u) << r.output.substr(0, 400);
        for (char c : r.output) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << r.output;
        // Said once: as it happened, not again in the closing reason.
        size_t said = 0;
        for (size_t at = r.output.find("tap-object"); at != std::string::npos; at = r.output.find("tap-object", at + 1))
            ++said;
        EXPECT_LE(said, 1u) << r.output;
    }
}

}  // namespace
