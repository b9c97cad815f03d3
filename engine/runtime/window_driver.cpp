#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"
#include "engine/render/render_backend.h"
#include "engine/runtime/drivers.h"

namespace engine {

DriverResult RunWindow(Engine& engine, RenderBackend& backend, const WindowLoopHooks& hooks,
                       const WindowRunOptions& options) {
    DriverResult result;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto last = start;
    bool running = true;
    bool shotTaken = options.screenshotPath.empty();
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && hooks.onResize)
                hooks.onResize(e.window.data1, e.window.data2);
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                              e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
                engine.NotifyApplicationFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            if (e.type == SDL_APP_WILLENTERBACKGROUND) engine.NotifyApplicationPause(true);
            if (e.type == SDL_APP_DIDENTERFOREGROUND) engine.NotifyApplicationPause(false);
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                if (WindowControl* w = AsWindow(backend)) w->SetFullscreen(!w->IsFullscreen());
            if (hooks.onEvent) hooks.onEvent(&e);
        }
        if (!running) break;
        const auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        dt = std::clamp(dt, 0.0, 0.25);  // a stall (dragging the window) is not a leap in game time
        engine.RunFrame(dt, dt);
        ++result.frames;
        if (!shotTaken && result.frames == options.screenshotFrame) {
            std::string error;
            if (!SaveScreenshot(backend, options.screenshotPath, error)) {
                result.ok = false;
                result.error = error;
            }
            shotTaken = true;
        }
        backend.Present();
        if (engine.quitRequested) break;
        if (options.maxFrames >= 0 && result.frames >= options.maxFrames) break;
        if (options.maxSeconds >= 0 && std::chrono::duration<double>(clock::now() - start).count() >= options.maxSeconds)
            break;
    }
    result.gameSeconds = engine.GetClock().time;
    result.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start).count();
    return result;
}

}  // namespace engine
