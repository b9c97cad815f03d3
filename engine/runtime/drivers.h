#pragma once
// Two drivers of one frame loop. The window driver feeds real frame times and window events and
// presents with vsync; the headless driver feeds a fixed frame time on a virtual clock, so the same
// seed and input give the same run, frame for frame.
#include <functional>
#include <string>

namespace engine {

class Engine;
class RenderBackend;

struct HeadlessOptions {
    double frameTime = 1.0 / 60.0;
    long long maxFrames = -1;    // -1: no frame limit
    double maxSeconds = -1;      // game seconds; -1: no limit
    std::function<bool()> stopWhen;  // asked after every frame: true ends the run (once any screenshot is taken)
    std::string screenshotPath;  // written after frame screenshotFrame is drawn
    long long screenshotFrame = -1;
};

struct DriverResult {
    long long frames = 0;
    double gameSeconds = 0;
    long long wallMs = 0;
    bool ok = true;
    std::string error;  // one line when !ok
};

DriverResult RunHeadless(Engine& engine, RenderBackend* backend, const HeadlessOptions& options);

struct WindowLoopHooks {
    // Called with each SDL_Event (as const void*) before the frame runs; input systems translate them.
    std::function<void(const void* sdlEvent)> onEvent;
    std::function<void(int width, int height)> onResize;
};

struct WindowRunOptions {
    double maxSeconds = -1;
    long long maxFrames = -1;
    std::string screenshotPath;
    long long screenshotFrame = -1;
};

// Runs until the window is closed, Engine::quitRequested is set, or a limit is reached.
DriverResult RunWindow(Engine& engine, RenderBackend& backend, const WindowLoopHooks& hooks,
                       const WindowRunOptions& options);

}  // namespace engine
