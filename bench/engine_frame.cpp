// Cost of one frame of the component runtime: 1,000 objects, each with a frame and a physics-step
// component. Reports time per object per frame and heap allocations per frame after warm-up.
// Also the cost of unloading a large scene.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/support/allocation_counter.h"
#include "engine/core/engine.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void OnFrame() override { angle += engine::Time::DeltaTime(); }
};

struct Drifter : engine::Component {
    void OnPhysicsStep() override {
        engine::Transform& t = GetTransform();
        engine::Vec3 p = t.Position();
        p.x -= 2.5f * engine::Time::FixedDeltaTime();
        t.SetPosition(p);
    }
};

void BM_FrameWith1000Objects(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine.CreateScene("bench");
    for (int i = 0; i < objects; ++i) {
        engine::SceneObject& o = engine.CreateObject("o");
        o.AddComponent<Spinner>();
        o.AddComponent<Drifter>();
    }
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.0 / 60.0);  // warm-up
    const long long before = benchsupport::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60.0);
        ++frames;
    }
    const long long allocations = benchsupport::AllocationCount() - before;
    // Seconds per object per frame (printed with an SI prefix: "n" is nanoseconds).
    state.counters["per_object_frame"] = benchmark::Counter(
        static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.SetItemsProcessed(frames * objects);
}
BENCHMARK(BM_FrameWith1000Objects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Unloading a scene of N root objects, each with a component: linear in N (it once took 10 s for 40,000).
void BM_UnloadSceneOfRootObjects(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine engine;
        engine::Scene& scene = engine.CreateScene("bench");
        for (int i = 0; i < objects; ++i) engine.CreateObject("o").AddComponent<Spinner>();
        state.ResumeTiming();
        engine.UnloadSceneNow(scene);
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_UnloadSceneOfRootObjects)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
