/*
 * Adjusts the two cameras once, at creation, when the screen is narrower than the limit; later
 * size changes are not followed. A missing level camera stops all of it, a missing strip camera
 * only its own part.
 */
#include "placement/AspectRatioController.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "placement/PlatformSelectorCamera.h"

namespace nilo {

NILO_COMPONENT(AspectRatioController) {
    type.Field("levelCamera", &AspectRatioController::levelCamera)
        .Field("platformCamera", &AspectRatioController::platformCamera);
}

void AspectRatioController::OnCreate() {
    if (!levelCamera) levelCamera = GetComponent<engine::Camera>();
    if (!platformCamera)
        for (engine::Camera* c : GetEngine().FindComponents<engine::Camera>())
            if (c != levelCamera.Get()) platformCamera = c;  // the last one found wins
    engine::Camera* level = levelCamera.Get();
    engine::Camera* strip = platformCamera.Get();
    const engine::PixelSize screen = engine::ScreenSizeOf(GetEngine());
    if (!level || screen.h <= 0) return;
    // A 1024 by 768 screen gives about 1.33 and is adapted, turning an orthographic size of 5 into
    // 6; 1920 by 1200 gives exactly 1.6 and is left alone.
    if (static_cast<float>(screen.w) / static_cast<float>(screen.h) >= kNarrowAspect) return;
    // The strip camera later receives this same rect, so both cover the same area.
    engine::Rect r = level->rect;
    r.h = 1;
    level->orthographicSize *= kSizeFactor;
    if (strip) strip->orthographicSize *= kSizeFactor;
    level->rect = r;
    engine::Vec3 lp = level->GetTransform().LocalPosition();
    level->GetTransform().SetLocalPosition({lp.x, 1, lp.z});
    if (!strip) return;
    engine::Vec3 sp = strip->GetTransform().LocalPosition();
    strip->GetTransform().SetLocalPosition({sp.x, sp.y + 1, sp.z});
    // The framing component is told of the same one-unit rise as the camera position.
    if (auto* framing = strip->GetComponent<PlatformSelectorCamera>()) framing->addYOffset = 1;
    strip->rect = r;
}

}  // namespace nilo
