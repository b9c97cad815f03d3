/*
 * Puts the camera at the strip's placement position plus the offset, then projects the point
 * platformWidth to the right of that position and shifts the camera by whatever overshoots the
 * screen. Each run starts again from the strip's position, so repeating it after a resize does not
 * add up earlier shifts.
 */
#include "placement/PlatformSelectorCamera.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "placement/ElementSetPlacerUI.h"

namespace nilo {

NILO_COMPONENT(PlatformSelectorCamera) {
    type.Field("offset", &PlatformSelectorCamera::offset)
        .Field("platformWidth", &PlatformSelectorCamera::platformWidth)
        .Field("platfCam", &PlatformSelectorCamera::platfCam)
        .Field("addYOffset", &PlatformSelectorCamera::addYOffset);
}

void PlatformSelectorCamera::OnFirstActive() { Place(); }

void PlatformSelectorCamera::Place() {
    if (!platfCam) platfCam = GetComponent<engine::Camera>();
    if (ElementSetPlacerUI* strip = GetEngine().FindComponent<ElementSetPlacerUI>()) newPosition = strip->placementPosition;
    // The raise goes into offset itself, so the flag keeps a later call from adding it twice: with
    // offset.y 3 and addYOffset 1, each call uses 4.
    if (!offsetApplied_) offset.y += addYOffset;
    offsetApplied_ = true;
    GetTransform().SetPosition(newPosition + offset);
    engine::Camera* cam = platfCam.Get();
    if (!cam) return;
    const engine::Vec3 edge = cam->WorldToScreenPoint(newPosition + engine::Vec3{platformWidth, 0, 0});
    const float excess = edge.x - static_cast<float>(engine::ScreenSizeOf(GetEngine()).w);
    if (excess <= 0) return;
    engine::Vec3 own = cam->WorldToScreenPoint(GetTransform().Position());
    // An edge at pixel 2000 on a screen 1920 wide gives an excess of 80, so the camera moves 80
    // pixels to the right.
    own.x += excess;
    const engine::Vec3 moved = cam->ScreenToWorldPoint(own);
    GetTransform().SetPosition({moved.x, moved.y, GetTransform().Position().z});
}

}  // namespace nilo
