// The first level played by the autoplayer through the real program: the data folder it is given
// holds the analytics log, one valid JSON object a line, with the level's start and finish under
// the level's scene name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

TEST(AnalyticsLogScenario, TheFirstLevelPlayedThroughLeavesItsStartAndFinishInTheDataFolder) {
    testsupport::TempDir data;
    const testsupport::CommandResult run = testsupport::RunCommand(
        std::string("NILO_ASSET_DIR='") + NILO_SOURCE_DIR + "/assets' '" + NILO_EXE +
        "' --headless --scene 'Level 1' --autoplay --data-dir '" + data.Path() + "' 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto result = nlohmann::json::parse(run.LastLine());
    ASSERT_EQ(result["outcome"], "finished") << run.output;
    const std::string scene = result["scene"];

    std::ifstream in(data.File("analytics.jsonl"));
    ASSERT_TRUE(in) << "no analytics.jsonl in " << data.Path();
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << "not JSON: " << line;
        ASSERT_TRUE(event.contains("time") && event.contains("event") && event["params"].is_object()) << line;
        events.push_back(event["event"]);
        if (event["event"] == "LevelStart" || event["event"] == "LevelFinished") {
            EXPECT_EQ(event["params"]["Name"], scene) << line;
        }
    }
    const auto at = [&](const std::string& name) { return std::find(events.begin(), events.end(), name) - events.begin(); };
    ASSERT_LT(at("LevelStart"), static_cast<long>(events.size()));
    ASSERT_LT(at("LevelFinished"), static_cast<long>(events.size()));
    EXPECT_LT(at("LevelStart"), at("LevelFinished"));
}

}  // namespace
