#include "devtools/QualityTweaker.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"

namespace nilo {

NILO_COMPONENT(QualityTweaker) {}

engine::PixelSize QualityTweaker::CappedResolution(engine::PixelSize screen) {
    if (screen.h <= kMaxHeight) return screen;
    return {static_cast<int>(static_cast<long long>(screen.w) * kMaxHeight / screen.h), kMaxHeight};
}

void QualityTweaker::OnCreate() { GetEngine().KeepAcrossLoads(&Object()); }

void QualityTweaker::OnFirstActive() {
    vSyncCount = kVSyncCount;
    targetFrameRate = kTargetFrameRate;
    GetEngine().targetFrameRate = kTargetFrameRate;
    engine::RenderSystem* render = engine::RenderSystem::Of(GetEngine());
    if (!render) return;
    // Our window can only switch sync on or off; on is the nearest to "every second refresh".
    // Nor can it change the screen's resolution: a tall screen only goes full screen (our vector
    // drawing costs the same at any size, so nothing is lost but the exact mode).
    engine::WindowControl* window = engine::AsWindow(render->Backend());
    if (window) window->SetVSync(true);
    const engine::PixelSize screen = render->ScreenSize();
    if (screen.h <= kMaxHeight) return;
    requestedResolution = CappedResolution(screen);
    if (window) window->SetFullscreen(true);
}

}  // namespace nilo
