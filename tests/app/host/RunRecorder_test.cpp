// The run recorder: the result line's figures come from the level's own events, on the real levels.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "support/hosted_game.h"
#include "engine/core/scene_loader.h"
#include "progress/Collectable.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

// The snowflakes a level holds, counted in the scene itself.
int FlakesIn(const std::string& scene) {
    testsupport::HostedGame game;
    if (!game.Open(scene)) return 0;
    return static_cast<int>(game.Engine().FindComponents<nilo::Collectable>(true).size());
}

struct LineCase {
    const char* arguments;
    const char* outcome;
    int deaths;
    bool everyFlake;  // collected == total, else none collected
};

TEST(RunRecorderLine, TheCommandLinePrintsTheRecordedDeathsAndSnowflakes) {
    const int flakes = FlakesIn("Level 1");
    ASSERT_GT(flakes, 0);
    const LineCase cases[] = {
        {"--autoplay", "finished", 0, true},
        {"--seconds 60", "lost", 4, false},  // no taps: she runs off the start ground four times
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const testsupport::TempDir data;
        const std::string line = testsupport::RunCommand(std::string(NILO_EXE) + " --headless --scene 'Level 1' " +
                                                         c.arguments + " --data-dir " + data.Path() + " 2>/dev/null")
                                     .LastLine();
        const auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        std::vector<std::string> keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"scene", "outcome", "stars", "deaths", "collected", "total",
                                                  "game_seconds", "frames", "wall_ms"}));
        EXPECT_EQ(j["scene"], "Level 1");
        EXPECT_EQ(j["outcome"], c.outcome);
        EXPECT_EQ(j["deaths"], c.deaths);
        EXPECT_EQ(j["total"], flakes);
        EXPECT_EQ(j["collected"], c.everyFlake ? flakes : 0);
    }
}

// The line names the scene active when the run stops, wherever the run went from where it started.
TEST(RunRecorderLine, TheSceneIsTheOneActiveWhenTheRunStops) {
    struct SceneCase {
        const char* start;  // the command line's choice of scene
        const char* input;
        const char* length;
        const char* scene;
    };
    const SceneCase cases[] = {
        {"", "1.0 tap-object \"OK\"\n", "--seconds 12", "Tutorial"},  // consent, then a new player's first level
        {"--scene 'Level 1'", "2.0 key Escape\n2.5 tap-object \"Menu\"\n", "--seconds 6", "Main Menu"},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.input);
        const testsupport::TempDir data;
        const std::string script = data.Path() + "/input.txt";
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(c.input, f);
        std::fclose(f);
        const std::string line =
            testsupport::RunCommand(std::string(NILO_EXE) + " --headless " + c.start + " " + c.length + " --input " +
                                    script + " --data-dir " + data.Path() + " 2>/dev/null")
                .LastLine();
        const auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        EXPECT_EQ(j["scene"], c.scene);
    }
}

// A level reloaded in the middle of a run (its restart) is followed, and the old one is let go.
TEST(RunRecorderLine, AReloadedLevelIsFollowedWithoutCountingTwice) {
    const int flakes = FlakesIn("Level 1");
    testsupport::HostedGame game;
    ASSERT_TRUE(game.Open("Level 1"));
    nilo::GameHost& host = game.Host();
    engine::Engine& engine = game.Engine();
    std::string error;
    const nilo::RunResult& run = host.Recorder().Result();
    auto untilDeaths = [&](int n) {
        for (int frame = 0; frame < 60 * 20 && run.deaths < n; ++frame) engine.RunFrame(1.0 / 60);
    };
    untilDeaths(1);
    ASSERT_EQ(run.deaths, 1);
    ASSERT_TRUE(engine.Loader().LoadSceneNow("Level 1", engine::LoadMode::Single, &error)) << error;
    untilDeaths(2);
    EXPECT_EQ(run.deaths, 2);
    for (int frame = 0; frame < 60; ++frame) engine.RunFrame(1.0 / 60);
    EXPECT_EQ(run.deaths, 2) << "one death counted once, whatever level managers came before";
    EXPECT_EQ(run.outcome, "running");

    ASSERT_TRUE(game.Open("Level 1"));  // a new run counts from zero
    engine.RunFrame(1.0 / 60);  // the flakes count themselves in when first active
    EXPECT_EQ(host.Recorder().Result().deaths, 0);
    EXPECT_EQ(host.Recorder().Result().total, flakes) << "the reloaded level's flakes, once";
}

}  // namespace
