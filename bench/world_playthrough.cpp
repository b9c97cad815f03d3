// The whole first world played by the autoplayer, headless on the null backend, level after level in
// catalogue order: how many seconds of game a wall-clock second plays, for the world and per level.
// The figures are printed, never asserted.
//
//   bench_world_playthrough                       Google Benchmark: one world per iteration
//   bench_world_playthrough --replay              one plain timed replay, a line per level
//
// The replay also prints, per level, how long its load took (at once, before its first frame), the
// longest frame of its first two seconds and the heap allocations a frame makes in the rest of the run
// (the mean and the most; every operator new counts). NILO_ALLOCATION_TRACE=N prints where each
// allocation of N steady frames of every level came from, from its third second on (mangled names;
// pipe through c++filt).
//
// Peak memory of the longest level (the most game seconds in the replay):
//   /usr/bin/time -v nilo --headless --level N --autoplay     ("Maximum resident set size")
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "app/host/GameHost.h"
#include "bench/support/allocation_counter.h"
#include "scenes/SceneManagerData.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFrames = 60 * 180;
constexpr int kStartFrames = 120;  // a level's start: its first two seconds

// Prints where an allocation came from, past this hook and the counting allocator (operator new jumps into it).
void TraceAllocation() {
    void* frames[16];
    const int n = backtrace(frames, 16);
    std::fprintf(stderr, "allocation:\n");
    if (n > 2) backtrace_symbols_fd(frames + 2, n - 2, 2);
}

struct LevelRun {
    int index = 0;
    std::string scene;
    std::string outcome;
    double gameSeconds = 0;
    double wallSeconds = 0;
    int collected = 0, total = 0;
    double loadMs = 0;  // the level's load, at once on this thread
    double longestStartFrameMs = 0;
    double allocationsPerFrame = 0;
    long long mostAllocationsInAFrame = 0;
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
    options.renderMusicAhead = true;  // as the game does
    options.unheard = true;           // headless with no recording, as `nilo --headless` plays
    options.autoplay = true;          // the player with what the game's host gives it (the tutorial's reader)
    options.dataDir = "/tmp/nilo-bench-world";  // the finish saves progress: keep it out of the player's folder
    std::string error;
    if (!host.Start(options, error)) return run.outcome = "no host: " + error, run;
    engine::Engine& engine = host.GetEngine();
    using Clock = std::chrono::steady_clock;
    const auto loadStart = Clock::now();
    if (!host.LoadScene(scene, error)) return run.outcome = "no level: " + error, run;
    const auto start = Clock::now();
    run.loadMs = std::chrono::duration<double, std::milli>(start - loadStart).count();
    long long steadyAllocations = 0;
    int steadyFrames = 0;
    const char* traceSetting = std::getenv("NILO_ALLOCATION_TRACE");
    const int tracedFrames = traceSetting ? std::atoi(traceSetting) : 0;
    for (int frame = 0; frame < kMaxFrames && !host.Recorder().Decided(); ++frame) {
        const auto frameStart = Clock::now();
        const long long allocationsBefore = benchsupport::AllocationCount();
        const bool trace = frame >= kStartFrames && frame < kStartFrames + tracedFrames;
        if (trace) std::fprintf(stderr, "%s frame %d\n", scene.c_str(), frame);
        benchsupport::SetAllocationHook(trace ? TraceAllocation : nullptr);
        engine.RunFrame(kFrame);
        benchsupport::SetAllocationHook(nullptr);
        const long long allocations = benchsupport::AllocationCount() - allocationsBefore;
        if (frame < kStartFrames) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
            run.longestStartFrameMs = std::max(run.longestStartFrameMs, ms);
        } else {
            steadyAllocations += allocations;
            ++steadyFrames;
            run.mostAllocationsInAFrame = std::max(run.mostAllocationsInAFrame, allocations);
        }
    }
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.allocationsPerFrame = steadyFrames ? double(steadyAllocations) / steadyFrames : 0;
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
        std::printf(
            "%2d  %-9s %-8s  %2d/%-2d flakes  %6.2f game s  %7.1f wall ms  %6.1f game s per wall s  "
            "load %6.1f ms  longest start frame %5.2f ms  allocations a frame %6.1f (most %lld)\n",
            r.index, r.scene.c_str(), r.outcome.c_str(), r.collected, r.total, r.gameSeconds, r.wallSeconds * 1000,
            r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0, r.loadMs, r.longestStartFrameMs, r.allocationsPerFrame,
            r.mostAllocationsInAFrame);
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
