// One of our levels played start to finish by the autoplayer, headless on the null backend: the
// workload of a real run (scrolling world, probe re-arming, strip, heroine physics, drawing pass).
//
//   bench_autoplay_level                       game seconds per wall second, measured in one run
//   valgrind --tool=callgrind --instr-atstart=no bench_autoplay_level --callgrind-run
//                                              instructions of the run's frames only; the program
//                                              prints the physics steps to divide them by
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's headers the run is the same, just not marked for callgrind.
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "devtools/Autoplayer.h"
#include "engine/core/engine.h"
#include "app/host/GameHost.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kLevel = "Level 1";

struct Run {
    double gameSeconds = 0;
    double wallSeconds = 0;
    long long physicsSteps = 0;
    std::string outcome;
};

Run PlayOnce(bool instrument) {
    nilo::GameHost host;
    nilo::GameHostOptions options;
    std::string error;
    Run run;
    if (!host.Start(options, error)) return run.outcome = "no host: " + error, run;
    engine::Engine& engine = host.GetEngine();
    nilo::InstallAutoplayer(engine);
    if (!host.LoadScene(kLevel, error)) return run.outcome = "no level: " + error, run;
    const long long steps0 = engine.GetClock().physicsStepCount;
    if (instrument) CALLGRIND_START_INSTRUMENTATION;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 60 * 120 && !host.Recorder().Decided(); ++frame) engine.RunFrame(kFrame);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (instrument) CALLGRIND_STOP_INSTRUMENTATION;
    run.gameSeconds = engine.GetClock().time;
    run.physicsSteps = engine.GetClock().physicsStepCount - steps0;
    run.outcome = host.Recorder().Result().outcome;
    return run;
}

void BM_AutoplayLevel(benchmark::State& state) {
    Run last;
    for (auto _ : state) {
        last = PlayOnce(false);
        if (last.outcome != "finished") state.SkipWithError(("the level was not finished: " + last.outcome).c_str());
    }
    // A ratio from one run: how much faster than real time a whole level plays.
    state.counters["game_s_per_wall_s"] = last.wallSeconds > 0 ? last.gameSeconds / last.wallSeconds : 0;
    state.counters["game_seconds"] = last.gameSeconds;
    state.counters["physics_steps"] = static_cast<double>(last.physicsSteps);
}
BENCHMARK(BM_AutoplayLevel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--callgrind-run") == 0) {
            const Run run = PlayOnce(true);
            std::printf("outcome %s, physics steps %lld, game seconds %.3f\n", run.outcome.c_str(), run.physicsSteps,
                        run.gameSeconds);
            return run.outcome == "finished" ? 0 : 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
