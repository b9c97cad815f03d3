/*
 * Finds the screen pixel at which the player sees a scene object. A ScreenPlaced component settles
 * the answer alone, shown or not; otherwise a world point is tried against the cameras until one
 * has it in its viewport. `out` is meant to be read only after true, and `why` is set only on
 * false.
 */
#include "engine/input/object_screen_point.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/input/screen_placed.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

namespace engine {

bool ObjectScreenPoint(const SceneObject& object, Vec2& out, std::string& why) {
    if (!object.ActiveInHierarchy()) {
        why = "the object is inactive";
        return false;
    }
    for (auto& c : object.Components()) {
        if (auto* placed = dynamic_cast<const ScreenPlaced*>(c.get())) {
            if (placed->ScreenCentre(out)) return true;
            why = "the object is not shown on the interface";
            return false;
        }
    }
    Vec2 world = object.GetTransform().Position().xy();
    if (auto* collider = object.GetComponent<Collider>(); collider && collider->IsActiveAndEnabled()) {
        Rect b = collider->Bounds();
        // One non-zero side is enough, so a flat collider still gives its centre.
        if (b.w > 0 || b.h > 0) world = {b.x + b.w / 2, b.y + b.h / 2};
    }
    std::vector<Camera*> cameras = Camera::AllCameras();
    std::reverse(cameras.begin(), cameras.end());  // the one drawn last is seen on top
    for (Camera* camera : cameras) {
        // A camera drawing into a texture gives points in that texture, not on the screen.
        if (camera->TargetTexture() != kNoTexture) continue;
        if ((static_cast<unsigned>(camera->cullingMask) & Layers::Mask(object.Layer())) == 0) continue;
        Vec3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
        if (!camera->ViewportContains(screen.xy())) continue;
        out = screen.xy();
        return true;
    }
    why = "no camera shows it";
    return false;
}

}  // namespace engine
