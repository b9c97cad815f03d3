/*
 * Runs the engine in a plain loop with the same frame time for every frame; the real clock is read
 * only to report wallMs. The limits are first reduced to one frame count. Each pass then runs a
 * frame, saves the screenshot if this is its frame, presents, and checks the reasons to stop. A
 * failed save marks the result as not ok but does not end the run.
 */
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/runtime/drivers.h"

namespace engine {

DriverResult RunHeadless(Engine& engine, RenderBackend* backend, const HeadlessOptions& options) {
    DriverResult result;
    const auto start = std::chrono::steady_clock::now();
    // Frame counts, not accumulated seconds, decide the end: no rounding drift in long runs.
    long long frameLimit = options.maxFrames;
    if (options.maxSeconds >= 0) {
        // Adding 0.5 rounds to the nearest frame: 2 seconds at 1/60 gives 120 even if the division
        // lands just under it.
        long long bySeconds = static_cast<long long>(options.maxSeconds / options.frameTime + 0.5);
        frameLimit = frameLimit < 0 ? bySeconds : std::min(frameLimit, bySeconds);
    }
    // With no other limit, the screenshot frame becomes the last one.
    if (frameLimit < 0 && options.screenshotFrame > 0) frameLimit = options.screenshotFrame;
    bool shotTaken = options.screenshotPath.empty();
    engine.Loader().SetWaitsForLoads(true);
    RenderSystem* drawing = RenderSystem::Of(engine);
    while (frameLimit < 0 || result.frames < frameLimit) {
        // Nobody sees a headless frame but the one saved as a picture.
        if (drawing && !options.screenshotPath.empty()) drawing->frameWanted = result.frames + 1 == options.screenshotFrame;
        engine.RunFrame(options.frameTime, options.frameTime);
        ++result.frames;
        // Frames count from 1 here, as the counter has already been advanced.
        if (!shotTaken && backend && result.frames == options.screenshotFrame) {
            std::string error;
            if (!SaveScreenshot(*backend, options.screenshotPath, error)) {
                result.ok = false;
                result.error = error;
            }
            shotTaken = true;
        }
        if (backend) backend->Present();
        if (engine.quitRequested) break;
        if (options.stopWhen && shotTaken && options.stopWhen()) break;
    }
    // Also reached when there was no backend to take the picture from.
    if (!shotTaken && result.ok) {
        result.ok = false;
        result.error = "the run ended after " + std::to_string(result.frames) +
                       " frames, before the screenshot frame " + std::to_string(options.screenshotFrame);
    }
    result.gameSeconds = engine.GetClock().time;
    result.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace engine
