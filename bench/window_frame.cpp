// The windowed frame: each level played by the autoplayer in a real SDL window, drawn by the SDL
// renderer, with a fixed frame time so every run plays the same frames. After a warm-up it times the
// draw pass (the render system's whole pass: cameras, sprites, interface), the same pass until its
// pixels are done (SDL's queued commands flushed and, on OpenGL, glFinish: a batching renderer only
// queues during the pass, and the driver rasterises later) and the present, and counts the heap
// allocations of the draw pass and of the whole frame (every operator new). The figures are printed,
// never asserted.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_window_frame              every level
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_window_frame "Level 5"    one level, or any scene
//
// SDL_RENDER_DRIVER picks the renderer (opengl, software, ...); the line says which one drew. SDL
// batches only when it chose the renderer itself, so with SDL_RENDER_DRIVER set the pass draws at
// once. SDL_RENDER_VSYNC=0 keeps the present from waiting for the display. On a loaded machine the
// wall times of single frames jump; the pass's processor time (this thread's) does not, and for
// the software renderer it is the whole cost; "until done" also gives the processor time of every
// thread (Mesa's llvmpipe draws on its own), which includes the game's audio threads' small share.
// NILO_WINDOW_SHOT=DIR saves the window's picture after the last measured pass (before its
// present) as DIR/<scene>-<renderer>.png: the frames are fixed, so two builds can be compared.
// NILO_ALLOCATION_TRACE=N prints where each allocation of the last N frames' draw passes came from
// (mangled names; pipe through c++filt).
#include <SDL.h>
#include <execinfo.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "bench/support/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "scenes/SceneManagerData.h"

namespace {
// Prints where an allocation came from, past this hook and the counting allocator's two frames.
void TraceAllocation() {
    void* frames[16];
    const int n = backtrace(frames, 16);
    std::fprintf(stderr, "allocation:\n");
    if (n > 3) backtrace_symbols_fd(frames + 3, n - 3, 2);
}
}  // namespace

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 600;
using Clock = std::chrono::steady_clock;
using GlFinish = void (*)();

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
// Every thread's: Mesa's software OpenGL rasterises on threads of its own.
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

struct Series {
    double sum = 0, worst = 0;
    void Add(double v) { sum += v, worst = std::max(worst, v); }
    double Mean() const { return sum / kMeasuredFrames; }
};

bool MeasureLevel(const std::string& level) {
    nilo::GameHost host;
    nilo::GameHostOptions options;
    options.headless = false;
    options.width = 1280;
    options.height = 720;
    options.autoplay = true;
    options.dataDir = "/tmp/nilo-bench-window";  // the finish saves progress: not the player's folder
    std::string error;
    if (!host.Start(options, error) || !host.LoadScene(level, error)) {
        std::fprintf(stderr, "bench_window_frame: %s: %s\n", level.c_str(), error.c_str());
        return false;
    }
    engine::Engine& engine = host.GetEngine();
    engine::RenderSystem* drawing = engine::RenderSystem::Of(engine);
    engine::RenderBackend& backend = *host.Backend();
    // The game has one window; SDL numbers windows from 1.
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_Renderer* sdlRenderer = window ? SDL_GetRenderer(window) : nullptr;
    SDL_RendererInfo info{};
    if (!sdlRenderer || SDL_GetRendererInfo(sdlRenderer, &info) != 0) info.name = "?";
    // The renderer's own context is current: its glFinish waits for everything drawn so far.
    GlFinish glFinish = std::string(info.name).starts_with("opengl")
                            ? reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"))
                            : nullptr;

    const char* traceSetting = std::getenv("NILO_ALLOCATION_TRACE");
    const int tracedFrames = traceSetting ? std::atoi(traceSetting) : 0;
    const char* shotDir = std::getenv("NILO_WINDOW_SHOT");
    Series draw, drawCpu, finished, finishedCpu, present, drawAllocs, frameAllocs, triangles;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) host.HandleWindowEvent(&e);
        const long long frameStart = benchsupport::AllocationCount();
        // The frame runs without drawing (the interface lays itself out as usual); the pass is
        // then run by itself, timed, on the frame's final state.
        drawing->frameWanted = false;
        engine.RunFrame(kFrame, kFrame);
        drawing->frameWanted = true;
        const long long drawStart = benchsupport::AllocationCount();
        const bool trace = frame >= kWarmUpFrames + kMeasuredFrames - tracedFrames;
        const auto t0 = Clock::now();
        const double cpu0 = ThreadCpuMs(), processCpu0 = ProcessCpuMs();
        benchsupport::SetAllocationHook(trace ? TraceAllocation : nullptr);
        drawing->DrawFrame(engine);
        benchsupport::SetAllocationHook(nullptr);
        const double drawMs = MsSince(t0);
        const double drawCpuMs = ThreadCpuMs() - cpu0;
        const long long drawEnd = benchsupport::AllocationCount();
        if (sdlRenderer) SDL_RenderFlush(sdlRenderer);
        if (glFinish) glFinish();
        const double finishedMs = MsSince(t0);
        const double finishedCpuMs = ProcessCpuMs() - processCpu0;
        if (shotDir && frame == kWarmUpFrames + kMeasuredFrames - 1) {
            std::string name = level + "-" + info.name + ".png", error;
            std::replace(name.begin(), name.end(), ' ', '_');
            if (!engine::SaveScreenshot(backend, std::string(shotDir) + "/" + name, error))
                std::fprintf(stderr, "bench_window_frame: %s\n", error.c_str());
        }
        const auto t1 = Clock::now();
        backend.Present();
        const double presentMs = MsSince(t1);
        if (frame < kWarmUpFrames) continue;
        draw.Add(drawMs);
        drawCpu.Add(drawCpuMs);
        finished.Add(finishedMs);
        finishedCpu.Add(finishedCpuMs);
        present.Add(presentMs);
        drawAllocs.Add(double(drawEnd - drawStart));
        frameAllocs.Add(double(drawEnd - frameStart));
        triangles.Add(drawing->GetRenderer().Stats().triangles);
    }
    std::printf("%-15s [%s] draw pass %6.3f ms mean %6.3f worst (cpu %6.3f mean %6.3f worst) | until done %6.3f mean %6.3f worst (all threads' cpu %6.3f mean %6.3f worst) | "
                "present %6.3f mean %6.3f worst | triangles %6.0f mean | allocations a frame: draw pass %.2f mean "
                "%.0f worst, whole frame %.2f mean %.0f worst\n",
                level.c_str(), info.name, draw.Mean(), draw.worst, drawCpu.Mean(), drawCpu.worst, finished.Mean(), finished.worst, finishedCpu.Mean(), finishedCpu.worst, present.Mean(),
                present.worst, triangles.Mean(), drawAllocs.Mean(), drawAllocs.worst, frameAllocs.Mean(),
                frameAllocs.worst);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) levels.emplace_back(argv[i]);
    if (levels.empty()) {
        nilo::SceneManagerData catalogue;
        std::string error;
        if (!nilo::SceneManagerData::Load(NILO_DEFAULT_ASSET_DIR, catalogue, error)) {
            std::fprintf(stderr, "bench_window_frame: %s\n", error.c_str());
            return 1;
        }
        for (const auto& entry : catalogue.sceneList)
            if (entry.sceneType == nilo::SceneType::Level) levels.push_back(entry.scene.sceneName);
    }
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    std::printf("1280x720, %d frames after %d of warm-up, SDL_RENDER_DRIVER=%s\n", kMeasuredFrames, kWarmUpFrames,
                driver ? driver : "(SDL's choice)");
    bool ok = true;
    for (const std::string& level : levels) ok = MeasureLevel(level) && ok;
    return ok ? 0 : 1;
}
