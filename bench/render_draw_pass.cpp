// The draw pass of a runner-like screen: 500 sprites (most off screen, culled), 40 particles, two
// cameras, on the null backend (the pass's own cost) and the software target (pixels too).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

// Places each camera's subject around its own x: the level at 0, the offers at 100, so both
// cameras have sprites to draw.
void BuildWorld(Engine& engine) {
    engine.CreateScene("bench");
    auto camera = [&](const char* name, Vec2 at, Rect viewport, float depth) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition({at.x, at.y, -10});
        auto* c = o.AddComponent<Camera>();
        c->rect = viewport;
        c->depth = depth;
    };
    // The viewports split the screen without overlap: the first takes the left 0.8 of the width,
    // the second starts at 0.8 and takes the remaining 0.2.
    camera("Level Camera", {0, 0}, {0, 0, 0.8f, 1}, 0);
    camera("Platform Camera", {100, 0}, {0.8f, 0, 0.2f, 1}, 1);
    for (int i = 0; i < 500; ++i) {
        SceneObject& o = engine.CreateObject("platform");
        // x runs from -8 to -8 + 499 * 3 = 1489, far wider than one view, which is what gives
        // culling its work; y cycles through -3, -2, -1 and 0.
        o.GetTransform().SetPosition({-8.0f + i * 3.0f, -3.0f + (i % 4), 0});
        auto* r = o.AddComponent<SpriteRenderer>();
        r->sprite = "platform_stone";
        r->drawMode = SpriteDrawMode::Sliced;
        r->size = {2.0f + (i % 3), 0.5f};
    }
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = engine.CreateObject("offer");
        o.GetTransform().SetPosition({100, 3.0f - i * 2.0f, 0});
        auto* r = o.AddComponent<SpriteRenderer>();
        r->sprite = "plate";
        r->drawMode = SpriteDrawMode::Sliced;
        r->size = {2.5f, 1.4f};
    }
    SceneObject& fx = engine.CreateObject("fx");
    auto* ps = fx.AddComponent<ParticleSystem>();
    ps->emissionRate = 40;
    ps->maxParticles = 40;
}

void DrawPass(benchmark::State& state, bool software) {
    // Declared before the engine so that it is destroyed after it: the render system is handed a
    // reference to this backend.
    auto backend = software ? CreateSoftwareBackend(1280, 720) : CreateNullBackend(1280, 720);
    Engine engine;
    auto* system = engine.AddSystem<RenderSystem>(*backend);
    BuildWorld(engine);
    // One second of game time passes before timing starts, giving the particle system time to
    // emit.
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0 / 60);
    for (auto _ : state) system->DrawFrame(engine);
    // These counters come from the last frame alone. That is enough because no engine frame runs
    // between iterations, so each pass draws the same world.
    state.counters["drawn"] = system->LastFrame().renderersDrawn;
    state.counters["culled"] = system->LastFrame().renderersCulled;
}

void BM_DrawPassNull(benchmark::State& state) { DrawPass(state, false); }
void BM_DrawPassSoftware(benchmark::State& state) { DrawPass(state, true); }
BENCHMARK(BM_DrawPassNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPassSoftware)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
