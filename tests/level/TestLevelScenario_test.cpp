// The test level played headless through the real host with an input script: she jumps the gap on
// the jump button, dies on the spikes, and the finish raises OnLevelFinish a quarter second after she
// touches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/runtime/drivers.h"
#include "level/FinishTrigger.h"
#include "level/KillZone.h"
#include "level/LevelManager.h"
#include "app/host/GameHost.h"
#include "support/hosted_game.h"
#include "support/run_command.h"

using namespace nilo;

namespace {

// Plays the test level in two ways. The first test hosts the game in-process, steps it frame by
// frame and logs deaths, the finish touch and the level's finish with their frame numbers, then
// judges the run by the order and spacing of that log. The others start the built program through
// a shell and check its exit code, its printed output and the screenshot file it leaves.
struct Happening {
    std::string what;
    long long frame;
};

TEST(TestLevelScenario, JumpsTheGapDiesOnTheSpikesAndFinishes) {
    GameHostOptions options;
    options.inputScript = std::string(NILO_SOURCE_DIR) + "/tests/level/data/test_level.input";
    testsupport::HostedGame game(options);
    ASSERT_TRUE(game.Open("Test Level"));
    GameHost& host = game.Host();
    engine::Engine& engine = game.Engine();
    std::vector<Happening> log;
    // Reads the clock at each call, so every handler stamps the frame in which its event was
    // raised.
    auto frame = [&] { return engine.GetClock().frameCount; };
    KillZone::OnKilled.Add(&log, 1, [&](bool obstacle) { log.push_back({obstacle ? "spikes" : "wind", frame()}); });
    LevelManager* lm = LevelManager::singleton;
    ASSERT_NE(lm, nullptr);
    lm->OnLevelFinish.Add(&log, 1, [&] { log.push_back({"finish", frame()}); });
    engine::SceneObject* finish = engine.Find("Finish");
    ASSERT_NE(finish, nullptr);
    finish->GetComponent<FinishTrigger>()->OnFinishReached.Add(&log, 1, [&](bool) { log.push_back({"touch", frame()}); });
    engine::SceneObject* nilo = engine.Find("Nilo");
    // Starts far above the heights being checked, so the first sampled frame replaces it.
    float lowest = 100;

    engine::HeadlessOptions run;
    run.maxSeconds = 20;
    // Step by hand to watch her height over the gap.
    for (int i = 0; i < 1200 && !host.Recorder().Decided(); ++i) {
        engine.RunFrame(run.frameTime, run.frameTime);
        // Only frames below 300 count, about five seconds at 60 frames a second, so heights later
        // in the run cannot affect the gap check.
        if (frame() < 300) lowest = std::min(lowest, nilo->GetTransform().Position().y);
    }
    // This event is static and outlives the test, while its handler writes to a local log. Left
    // subscribed, it would write to a dead vector at the next kill.
    KillZone::OnKilled.RemoveAll(&log);

    EXPECT_GT(lowest, -1.6f) << "she fell into the gap instead of jumping it";
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().what, "spikes");
    std::vector<std::string> kinds;
    for (auto& h : log) kinds.push_back(h.what);
    std::string seen;
    for (auto& h : log) seen += h.what + "@" + std::to_string(h.frame) + " ";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "wind"), 0) << "the second jump clears the gust: " << seen;
    // Must stop the test here if it fails: with fewer than two entries, size() - 2 below would
    // wrap round and index far outside the log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 2].what, "touch");
    EXPECT_EQ(log.back().what, "finish");
    EXPECT_EQ(log.back().frame - log[log.size() - 2].frame, 15);  // 0.25 s of scaled time
    const RunResult& report = host.Recorder().Result();
    EXPECT_EQ(report.outcome, "finished");
    EXPECT_GE(report.deaths, 1);
}

// Runs nilo on the test level with extra arguments; returns stdout and sets the exit code.
std::string RunNilo(const std::string& arguments, int& exitCode) {
    // The quotes keep paths with spaces whole, and dropping stderr leaves only the program's
    // standard output to search.
    const testsupport::CommandResult r = testsupport::RunCommand(
        std::string("NILO_ASSETS='") + NILO_SOURCE_DIR + "/assets' '" + NILO_EXE +
        "' --headless --scene 'Test Level' " + arguments + " 2>/dev/null");
    exitCode = r.exitCode;
    return r.output;
}

TEST(TestLevelScenario, CommandLineReportsTheFinishInItsJsonLine) {
    int code = -1;
    const std::string out =
        RunNilo("--input '" + std::string(NILO_SOURCE_DIR) + "/tests/level/data/test_level.input' --seconds 30", code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("\"scene\":\"Test Level\",\"outcome\":\"finished\""), std::string::npos) << out;
}

TEST(TestLevelScenario, AScreenshotRunEndsAtItsFrameAndWritesThePicture) {
    const std::string png = std::string(NILO_TEST_BINARY_DIR) + "/test_level_shot.png";
    // Removes the picture of an earlier run, which would otherwise let the checks below pass when
    // nothing was written.
    std::remove(png.c_str());
    int code = -1;
    const std::string out = RunNilo("--screenshot '" + png + "' --screenshot-frame 3", code);
    EXPECT_EQ(code, 0);
    // The comma after the 3 matters: without it a run of 30 frames would match too.
    EXPECT_NE(out.find("\"frames\":3,"), std::string::npos) << out;
    FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr) << png;
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    // A PNG file opens with the byte 0x89, so its readable letters start at index 1.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
}

}  // namespace
