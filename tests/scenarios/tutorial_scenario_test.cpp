// The tutorial level played headless through the real game host: the autoplayer goes through the
// four steps by answering each panel on screen and reaches the flag; with no input the first step's
// panel holds the world still; a slow reader who only does what the cards ask reaches the last card
// without a fall and cannot lose the tutorial by waiting; the analytics log hears every step.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "level/LevelManager.h"
#include "scenarios/level_run.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "tutorial/TutorialLevelController.h"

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
    run.maxSeconds = 90;  // a minute and a half of reading
    const auto result = PlayLevel(run);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.report.outcome, "running");
    EXPECT_LT(result.report.gameSeconds, 1.2) << "the world stopped at the first trigger";
    EXPECT_EQ(result.report.deaths, 0);
}

// What a run of the tutorial went through: each step as it came up and each fall, with the game
// time (which stands still while a step holds the world) and the real time of that moment.
struct TutorialDiary {
    struct Entry {
        std::string what;  // "step N" or "fall"
        double gameSeconds, realSeconds;
    };
    std::vector<Entry> entries;

    void Listen(engine::Engine& engine) {
        auto note = [this](std::string what) {
            entries.push_back({std::move(what), engine::Time::TimeSinceLevelLoad(), engine::Time::RealtimeSinceStartup()});
        };
        if (auto* tutorial = engine.FindComponent<nilo::TutorialLevelController>())
            tutorial->OnStepEnabled.Add(this, 0, [note](int step) { note("step " + std::to_string(step)); });
        if (auto* level = nilo::LevelManager::Find(engine)) level->OnPlayerDie.Add(this, 0, [note](bool) { note("fall"); });
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.what);
        return out;
    }
};

// A new player who reads each card for half a minute and then does what it asks, and nothing else:
// the first three steps hold the world while she reads, and each card's one action carries her on
// to the next card without a fall.
TEST(TutorialScenario, ASlowReaderWhoDoesWhatEachCardAsksReachesTheLastStepWithoutAFall) {
    TutorialDiary diary;
    LevelRun run;
    run.scene = "Tutorial";
    run.panelReadingSeconds = 30;
    run.maxSeconds = 100;
    run.afterLoad = [&](engine::Engine& e) { diary.Listen(e); };
    const auto result = PlayLevel(run);
    ASSERT_TRUE(result.error.empty()) << result.error;
    const auto order = diary.Order();
    ASSERT_GE(order.size(), 4u) << testing::PrintToString(order);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"step 1", "step 2", "step 3", "step 4"}));
    const TutorialDiary::Entry& last = diary.entries[3];
    EXPECT_GT(last.realSeconds - diary.entries[0].realSeconds, 3 * 30.0) << "each card was read for 30 s";
    EXPECT_LT(last.gameSeconds, 10.0) << "the world stood still while she read";
}

// Nobody lays anything in the last step, which is read while the world runs: she falls, comes back
// at the lantern and the cards come again, as often as it takes; the tutorial is never lost.
TEST(TutorialScenario, WaitingCannotLoseTheTutorial) {
    TutorialDiary diary;
    LevelRun run;
    run.scene = "Tutorial";
    run.panelReadingSeconds = 30;
    run.maxSeconds = 400;
    run.afterLoad = [&](engine::Engine& e) { diary.Listen(e); };
    const auto result = PlayLevel(run);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.report.outcome, "running") << result.report.ToJsonLine();
    EXPECT_GE(result.report.deaths, 4) << "more falls than a level's three spare lives";
    // The last card is read while the world runs: ground ahead of her gives the reader time.
    const auto order = diary.Order();
    ASSERT_GE(order.size(), 5u) << testing::PrintToString(order);
    ASSERT_EQ(order[3], "step 4");
    ASSERT_EQ(order[4], "fall");
    EXPECT_GE(diary.entries[4].gameSeconds - diary.entries[3].gameSeconds, 4.0)
        << "with nothing laid after the last card shows, she runs on at least 4 s before she falls";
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
