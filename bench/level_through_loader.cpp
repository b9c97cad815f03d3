// A level requested through the loading scene, headless on the null backend with the real scenes:
// the wall time from the request to the level replacing the loading scene, and the longest frame
// the loading scene ran while the level was prepared on the loader's thread (it keeps drawing; a
// frame longer than 50 ms would be a visible stall). The figures are reported, never asserted.
//
//   bench_level_through_loader                    Google Benchmark, one request per iteration
//   bench_level_through_loader --benchmark_filter=Level_9
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/host/GameHost.h"
#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "scenes/SceneManagerData.h"
#include "scenes/ZorimSceneManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
using Clock = std::chrono::steady_clock;

void LevelThroughTheLoader(benchmark::State& state, const std::string& level) {
    nilo::GameHost host;
    nilo::GameHostOptions options;
    options.dataDir = "/tmp/nilo-bench-loader";  // the store writes its records: not the player's folder
    std::string error;
    if (!host.Start(options, error) || !host.LoadScene("Main Menu", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine& engine = host.GetEngine();
    engine.RunFrame(kFrame);
    nilo::SceneManagerData catalogue;
    nilo::SceneManagerData::Load(engine.Assets().Root(), catalogue, error);
    const int id = catalogue.IndexContaining(level);
    // The frame the level goes live in (its objects created and started) is counted apart from the
    // frames in which the loading scene only drew while the level was prepared.
    double longestLoaderFrameMs = 0, activationFrameMs = 0, frames = 0, requests = 0;
    for (auto _ : state) {
        const auto requested = Clock::now();
        nilo::ZorimSceneManager::LoadLevelByID(id);
        for (int i = 0; i < 600 && nilo::ZorimSceneManager::CurrentSceneID() != id; ++i) {
            const auto before = Clock::now();
            engine.RunFrame(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            if (nilo::ZorimSceneManager::CurrentSceneID() == id) activationFrameMs = std::max(activationFrameMs, ms);
            else longestLoaderFrameMs = std::max(longestLoaderFrameMs, ms);
            ++frames;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - requested).count());
        ++requests;
        if (nilo::ZorimSceneManager::CurrentSceneID() != id) {
            state.SkipWithError("the level did not replace the loading scene within 600 frames");
            return;
        }
        state.PauseTiming();
        nilo::ZorimSceneManager::LoadMainMenuSync();
        engine.RunFrame(kFrame);
        state.ResumeTiming();
    }
    state.counters["longest_loader_frame_ms"] = longestLoaderFrameMs;
    state.counters["longest_activation_frame_ms"] = activationFrameMs;
    state.counters["frames_per_request"] = requests > 0 ? frames / requests : 0;
}

}  // namespace

// Level 2, not Level 1: Level 1 opens with its cartoon, which is what replaces the loading scene there.
BENCHMARK_CAPTURE(LevelThroughTheLoader, Level_2, std::string("Level 2"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LevelThroughTheLoader, Level_9, std::string("Level 9"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
