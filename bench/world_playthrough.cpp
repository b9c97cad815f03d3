// The whole first world played by the autoplayer, headless on the null backend, level after level in
// catalogue order: how many seconds of game a wall-clock second plays, for the world and per level.
// The figures are printed, never asserted.
//
//   bench_world_playthrough                       Google Benchmark: one world per iteration
//   bench_world_playthrough --replay              one plain timed replay, a line per level
//
// Peak memory of the longest level (the most game seconds in the replay):
//   /usr/bin/time -v nilo --headless --level N --autoplay     ("Maximum resident set size")
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "devtools/Autoplayer.h"
#include "engine/core/engine.h"
#include "app/host/GameHost.h"
#include "scenes/SceneManagerData.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFrames = 60 * 180;

struct LevelRun {
    int index = 0;
    std::string scene;
    std::string outcome;
    double gameSeconds = 0;
    double wallSeconds = 0;
    int collected = 0, total = 0;
};

std::vector<std::pair<int, std::string>> WorldLevels() {
    nilo::SceneManagerData catalogue;
    std::string error;
    std::vector<std::pair<int, std::string>> out;
    if (!nilo::SceneManagerData::Load(NILO_DEFAULT_ASSET_DIR, catalogue, error)) return out;
    for (size_t i = 0; i < catalogue.sceneList.size(); ++i)
        if (catalogue.sceneList[i].sceneType == nilo::SceneType::Level)
            out.emplace_back(static_cast<int>(i), catalogue.sceneList[i].scene.sceneName);
    return out;
}

LevelRun PlayLevel(int index, const std::string& scene) {
    LevelRun run;
    run.index = index;
    run.scene = scene;
    nilo::GameHost host;
    nilo::GameHostOptions options;
    options.dataDir = "/tmp/nilo-bench-world";  // the finish saves progress: keep it out of the player's folder
    std::string error;
    if (!host.Start(options, error)) return run.outcome = "no host: " + error, run;
    engine::Engine& engine = host.GetEngine();
    nilo::InstallAutoplayer(engine);
    if (!host.LoadScene(scene, error)) return run.outcome = "no level: " + error, run;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kMaxFrames && !host.Recorder().Decided(); ++frame) engine.RunFrame(kFrame);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const nilo::RunResult& report = host.Recorder().Result();
    run.gameSeconds = engine.GetClock().time;
    run.outcome = report.outcome;
    run.collected = report.collected;
    run.total = report.total;
    return run;
}

std::vector<LevelRun> PlayWorld() {
    std::vector<LevelRun> runs;
    for (const auto& [index, scene] : WorldLevels()) runs.push_back(PlayLevel(index, scene));
    return runs;
}

void BM_WorldPlaythrough(benchmark::State& state) {
    double game = 0, wall = 0;
    int levels = 0;
    for (auto _ : state) {
        game = wall = 0;
        const auto runs = PlayWorld();
        levels = static_cast<int>(runs.size());
        for (const LevelRun& r : runs) {
            if (r.outcome != "finished") state.SkipWithError((r.scene + " was not finished: " + r.outcome).c_str());
            game += r.gameSeconds;
            wall += r.wallSeconds;
        }
    }
    state.counters["levels"] = levels;
    state.counters["game_seconds"] = game;
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_WorldPlaythrough)->Unit(benchmark::kMillisecond)->Iterations(3);

int Replay() {
    double game = 0, wall = 0;
    const LevelRun* longest = nullptr;
    const auto runs = PlayWorld();
    for (const LevelRun& r : runs) {
        std::printf("%2d  %-9s %-8s  %2d/%-2d flakes  %6.2f game s  %7.1f wall ms  %6.1f game s per wall s\n", r.index,
                    r.scene.c_str(), r.outcome.c_str(), r.collected, r.total, r.gameSeconds, r.wallSeconds * 1000,
                    r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0);
        game += r.gameSeconds;
        wall += r.wallSeconds;
        if (!longest || r.gameSeconds > longest->gameSeconds) longest = &r;
    }
    std::printf("world: %zu levels, %.2f game s in %.1f wall ms: %.1f game s per wall s\n", runs.size(), game,
                wall * 1000, wall > 0 ? game / wall : 0);
    if (longest) std::printf("longest level: index %d (%s)\n", longest->index, longest->scene.c_str());
    bool all = !runs.empty();
    for (const LevelRun& r : runs) all = all && r.outcome == "finished";
    return all ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--replay") == 0) return Replay();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
