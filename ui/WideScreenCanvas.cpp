/*
 * Picks the canvas's scaling blend by comparing the screen's aspect with the reference one, again
 * on every frame, so a resized window is followed.
 */
#include "ui/WideScreenCanvas.h"

#include "engine/core/reflection.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

namespace nilo {

NILO_COMPONENT(WideScreenCanvas) { type.Field("narrowMatch", &WideScreenCanvas::narrowMatch); }

void WideScreenCanvas::Apply() {
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    const engine::PixelSize screen = engine::ScreenSizeOf(GetEngine());
    // Both heights are divisors below, so zero must leave here.
    if (!canvas || screen.w <= 0 || screen.h <= 0 || canvas->referenceResolution.y <= 0) return;
    const float aspect = static_cast<float>(screen.w) / static_cast<float>(screen.h);
    const float reference = canvas->referenceResolution.x / canvas->referenceResolution.y;
    // For a 1920x1080 reference (1.78), a 2560x1080 screen (2.37) gets 1.
    canvas->matchWidthOrHeight = aspect > reference ? 1.0f : narrowMatch;
}

}  // namespace nilo
