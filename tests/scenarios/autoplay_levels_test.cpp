// Every level of ours, played headless start to finish: by the autoplayer, which must reach the flag,
// and by a script that never taps a platform, which must see the heroine fall.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scenarios/level_run.h"

namespace {

using testsupport::LevelRun;
using testsupport::PlayLevel;

class AutoplayLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(AutoplayLevel, ReachesTheFinish) {
    // Other seeds give other chaos looks and other blocker draws: no lucky pass.
    for (unsigned seed : {1u, 42u, 2024u}) {
        LevelRun run;
        run.scene = GetParam();
        run.autoplay = true;
        run.seed = seed;
        auto result = PlayLevel(run);
        ASSERT_TRUE(result.error.empty()) << result.error;
        EXPECT_EQ(result.report.outcome, "finished") << "seed " << seed << ": " << result.report.ToJsonLine();
        EXPECT_EQ(result.report.deaths, 0) << "seed " << seed << ": " << result.report.ToJsonLine();
        EXPECT_GT(result.taps, 5) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(OurLevels, AutoplayLevel, ::testing::Values("Level 1", "Level 2", "Level 3"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST(NoTaps, SheFallsAndTheRunSaysSo) {
    LevelRun run;
    run.scene = "Level 1";
    // Jumping alone cannot carry her past the end of the start ground.
    run.inputScript = "0.8 press Jump\n0.9 release Jump\n";
    run.maxSeconds = 8;
    auto result = PlayLevel(run);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_NE(result.report.outcome, "finished");
    EXPECT_GE(result.report.deaths, 1) << result.report.ToJsonLine();
}

}  // namespace

namespace {

// The command line a person or a script uses: the last line printed is the run's JSON result.
std::string LastLine(const std::string& command) {
    std::string out, line;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (fgets(buf, sizeof buf, p)) {
            line = buf;
            if (!line.empty() && line.back() == '\n') line.pop_back();
            if (!line.empty()) out = line;
        }
        pclose(p);
    }
    return out;
}

TEST(CommandLine, AutoplayFinishesEveryLevelHeadless) {
    const std::string levels = LastLine(std::string(NILO_EXE) + " --list-scenes | grep -c Level");
    for (int index = 1; index <= 3; ++index) {
        const std::string line =
            LastLine(std::string(NILO_EXE) + " --headless --level " + std::to_string(index) + " --autoplay 2>/dev/null");
        EXPECT_NE(line.find("\"outcome\":\"finished\""), std::string::npos) << "level " << index << ": " << line;
        EXPECT_NE(line.find("\"deaths\":0"), std::string::npos) << "level " << index << ": " << line;
    }
    EXPECT_EQ(levels, "3");
}

}  // namespace
