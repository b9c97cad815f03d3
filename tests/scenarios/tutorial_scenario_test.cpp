// The tutorial level played headless through the real game host: the autoplayer goes through the
// four steps by answering each panel on screen and reaches the flag; with no input the first step's
// panel holds the world still; the analytics log hears every step.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/level_run.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using testsupport::LevelRun;
using testsupport::PlayLevel;

TEST(TutorialScenario, TheAutoplayerAnswersEveryStepAndFinishes) {
    LevelRun run;
    run.scene = "Tutorial";
    run.autoplay = true;
    run.maxSeconds = 60;
    const auto result = PlayLevel(run);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.report.outcome, "finished") << result.report.ToJsonLine();
    EXPECT_EQ(result.report.deaths, 0) << result.report.ToJsonLine();
    EXPECT_GE(result.report.stars, 2);
}

TEST(TutorialScenario, WithNoInputTheFirstStepHoldsTheWorldStill) {
    LevelRun run;
    run.scene = "Tutorial";
    run.maxSeconds = 3.5;  // the step gives up after four real seconds
    const auto result = PlayLevel(run);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.report.outcome, "running");
    EXPECT_LT(result.report.gameSeconds, 1.2) << "the world stopped at the first trigger";
    EXPECT_EQ(result.report.deaths, 0);
}

TEST(TutorialScenario, TheAnalyticsLogHearsEachStepAsItStarts) {
    testsupport::TempDir data;
    const testsupport::CommandResult run = testsupport::RunCommand(
        std::string("NILO_ASSET_DIR='") + NILO_SOURCE_DIR + "/assets' '" + NILO_EXE +
        "' --headless --scene Tutorial --autoplay --data-dir '" + data.Path() + "' 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(data.File("analytics.jsonl"));
    ASSERT_TRUE(in) << "no analytics.jsonl in " << data.Path();
    std::vector<std::string> steps;
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << line;
        if (event["event"] == "Tutorial") steps.push_back(event["params"]["step"]);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"1", "2", "3", "4"}));
}

}  // namespace
