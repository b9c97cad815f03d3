#include <SDL.h>

#include <algorithm>
#include <chrono>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/engine.h"
#include "engine/render/render_backend.h"
#include "engine/runtime/drivers.h"

namespace engine {

namespace {

// One pass of the window loop: the window's events, one engine frame, the screenshot, the present.
// The desktop calls it in a loop; a browser calls it from its frame callback, once a frame.
class WindowLoop {
public:
    WindowLoop(Engine& engine, RenderBackend& backend, const WindowLoopHooks& hooks, const WindowRunOptions& options)
        : engine_(engine), backend_(backend), hooks_(hooks), options_(options),
          shotTaken_(options.screenshotPath.empty()) {}

    // False once the run is over.
    bool Step() {
        SDL_Event e;
        bool running = true;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && hooks_.onResize)
                hooks_.onResize(e.window.data1, e.window.data2);
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                              e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
                engine_.NotifyApplicationFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            if (e.type == SDL_APP_WILLENTERBACKGROUND) engine_.NotifyApplicationPause(true);
            if (e.type == SDL_APP_DIDENTERFOREGROUND) engine_.NotifyApplicationPause(false);
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                if (WindowControl* w = AsWindow(backend_)) w->SetFullscreen(!w->IsFullscreen());
            if (hooks_.onEvent) hooks_.onEvent(&e);
        }
        if (!running) return false;
        const auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        dt = std::clamp(dt, 0.0, 0.25);  // a stall (dragging the window) is not a leap in game time
        engine_.RunFrame(dt, dt);
        ++result_.frames;
        if (!shotTaken_ && result_.frames == options_.screenshotFrame) {
            std::string error;
            if (!SaveScreenshot(backend_, options_.screenshotPath, error)) {
                result_.ok = false;
                result_.error = error;
            }
            shotTaken_ = true;
        }
        backend_.Present();
        if (engine_.quitRequested) return false;
        if (options_.maxFrames >= 0 && result_.frames >= options_.maxFrames) return false;
        if (options_.maxSeconds >= 0 && std::chrono::duration<double>(clock::now() - start_).count() >= options_.maxSeconds)
            return false;
        return true;
    }

    // On the desktop: waits out what is left of this frame's share of a second when the engine
    // keeps to a frame rate (vsync may already have waited). A browser paces the frames itself.
    void KeepToFrameRate() {
        if (engine_.targetFrameRate <= 0) return;
        const auto due = last_ + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / engine_.targetFrameRate));
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - clock::now());
        if (left.count() >= 1) SDL_Delay(static_cast<Uint32>(left.count()));
    }

    DriverResult Finish() {
        result_.gameSeconds = engine_.GetClock().time;
        result_.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start_).count();
        return result_;
    }

private:
    using clock = std::chrono::steady_clock;
    Engine& engine_;
    RenderBackend& backend_;
    // Copies: in a browser the caller's frame is gone once the loop is handed over.
    const WindowLoopHooks hooks_;
    const WindowRunOptions options_;
    const clock::time_point start_ = clock::now();
    clock::time_point last_ = start_;
    bool shotTaken_;
    DriverResult result_;
};

#ifdef __EMSCRIPTEN__
void BrowserFrame(void* loop) {
    if (static_cast<WindowLoop*>(loop)->Step()) return;
    emscripten_cancel_main_loop();
    // The tab stays open on the last picture; the page says the game has ended.
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}
#endif

}  // namespace

DriverResult RunWindow(Engine& engine, RenderBackend& backend, const WindowLoopHooks& hooks,
                       const WindowRunOptions& options) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls one frame at a time, sixty times a second (a timer, not
    // the animation-frame callback, which a background or headless tab barely runs). This call
    // never returns: it unwinds to the browser, and the frames between main() and here are gone.
    auto* loop = new WindowLoop(engine, backend, hooks, options);  // lives as long as the page
    emscripten_set_main_loop_arg(BrowserFrame, loop, 60, 1);
    return loop->Finish();
#else
    WindowLoop loop(engine, backend, hooks, options);
    while (loop.Step()) loop.KeepToFrameRate();
    return loop.Finish();
#endif
}

}  // namespace engine
