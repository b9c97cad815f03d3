// What the analytics log costs the frame that sends an event (one JSON line, written and flushed),
// and the task queue's round trip: a task scheduled from another thread and run on a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "ads/TaskExecutorScript.h"
#include "app/host/InstallSystems.h"
#include "engine/analytics/analytics_log.h"
#include "engine/core/engine.h"

namespace {

void BM_AnalyticsEvent(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "nilo-bench-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    engine::AnalyticsLog log(dir / "analytics.jsonl");
    for (auto _ : state) log.Send("Respawn Reached", {{"Scene Name", "Level 3"}, {"Respawn Name", "Checkpoint"}});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsEvent);

// A frame of an otherwise empty scene with the queue on it: 0 nothing queued, 1 a task queued on the
// main thread, 2 a task queued from a thread started for it (as the local ad network reports a
// rewarded video's end).
void BM_FrameWithQueuedTask(benchmark::State& state) {
    engine::Engine engine(nilo::GameEngineOptions());
    std::string error;
    nilo::InstallSystems(engine, nilo::SystemProfile::Logic(), error);
    engine.CreateScene("Bench");
    auto* queue = engine.CreateObject("Queue").AddComponent<nilo::TaskExecutorScript>();
    int ran = 0;
    const auto mode = state.range(0);
    for (auto _ : state) {
        if (mode == 1) queue->ScheduleTask([&ran] { ++ran; });
        if (mode == 2) {
            std::thread network([&] { queue->ScheduleTask([&ran] { ++ran; }); });
            network.join();
        }
        engine.RunFrame(1.0 / 60);
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_FrameWithQueuedTask)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
