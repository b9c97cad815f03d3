#include "placement/LevelViewFraming.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "placement/PlatformSelectorCamera.h"

namespace nilo {

NILO_COMPONENT(LevelViewFraming) {
    type.Field("levelCamera", &LevelViewFraming::levelCamera)
        .Field("platformCamera", &LevelViewFraming::platformCamera)
        .Field("stripWidth", &LevelViewFraming::stripWidth)
        .Field("viewLeft", &LevelViewFraming::viewLeft);
}

namespace {
// Past this the strip would crowd out the level on a tall screen; the strip camera then shows less.
constexpr float kMaxStripShare = 0.4f;
}  // namespace

void LevelViewFraming::OnCreate() {
    if (!levelCamera) levelCamera = GetComponent<engine::Camera>();
    if (!platformCamera)
        for (engine::Camera* c : GetEngine().FindComponents<engine::Camera>())
            if (c != levelCamera.Get()) platformCamera = c;
    // The strip camera's own framing (when first active) needs its column already set.
    Frame();
}

void LevelViewFraming::OnLateFrame() {
    const engine::PixelSize screen = engine::ScreenSizeOf(GetEngine());
    if (screen == framedSize_) return;
    Frame();
    // The strip camera keeps the strip's right edge on screen for the size it was placed at.
    if (engine::Camera* strip = platformCamera.Get())
        if (auto* placing = strip->GetComponent<PlatformSelectorCamera>()) placing->Place();
}

void LevelViewFraming::Frame() {
    engine::Camera* level = levelCamera.Get();
    engine::Camera* strip = platformCamera.Get();
    const engine::PixelSize screen = engine::ScreenSizeOf(GetEngine());
    framedSize_ = screen;
    if (!level || screen.w <= 0 || screen.h <= 0) return;
    const float w = static_cast<float>(screen.w), h = static_cast<float>(screen.h);

    stripShare_ = 0;
    if (strip && strip->orthographicSize > 0) {
        // The strip camera keeps its own scale; its column is as wide as the strip at that scale.
        const float pixelsPerUnit = h * strip->rect.h / (2 * strip->orthographicSize);
        stripShare_ = std::clamp(stripWidth * pixelsPerUnit / w, 0.0f, kMaxStripShare);
        strip->rect = {1 - stripShare_, strip->rect.y, stripShare_, strip->rect.h};
        // No camera draws the column while the strip is closed: it keeps the strip's colour.
        if (auto* drawing = engine::RenderSystem::Of(GetEngine())) drawing->clearColor = strip->backgroundColor;
    }
    engine::Rect view = level->rect;
    view.x = 0;
    view.w = 1 - stripShare_;
    level->rect = view;

    // Measured on the whole pixels the viewport gets, so the left edge stays put to the pixel.
    const engine::PixelRect pixels = level->PixelRectangle();
    if (pixels.h <= 0) return;
    const float halfWidth = level->orthographicSize * static_cast<float>(pixels.w) / static_cast<float>(pixels.h);
    const engine::Vec3 at = level->GetTransform().Position();
    level->GetTransform().SetPosition({viewLeft + halfWidth, at.y, at.z});
}

}  // namespace nilo
