/*
 * Turns a camera component's fields and its object's transform into a plain Camera2D on each call
 * and converts through that, so no copy of the view is kept that could go stale. Enabled cameras
 * stand in one list shared by all engines, which OnEnabled fills and OnDisabled and the destructor
 * empty. AllCameras and Main walk it, passing over other engines' cameras when there is a current
 * engine. FindByName goes through the engine's scene objects instead.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/small_stable_sort.h"
#include "engine/core/reflection.h"
#include "engine/render/render_system.h"

namespace engine {

NILO_COMPONENT(Camera) {
    type.Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearBackground", &Camera::clearBackground)
        .Field("cullingMask", &Camera::cullingMask);
}

namespace {
// Kept in the order of enabling, which decides ties in depth. The pointers are not owned, so a
// camera has to leave before its memory goes.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> live;
    return live;
}
void Forget(Camera* c) {
    auto& live = LiveCameras();
    live.erase(std::remove(live.begin(), live.end(), c), live.end());
}
}  // namespace

void Camera::OnEnabled() { LiveCameras().push_back(this); }
void Camera::OnDisabled() { Forget(this); }
// Removing a camera that is no longer listed changes nothing, so this may follow OnDisabled; it
// covers a camera destroyed without that call.
Camera::~Camera() { Forget(this); }

Camera2D Camera::ToCamera2D() const {
    Camera2D c;
    const Transform& t = GetTransform();
    c.position = t.Position().xy();
    c.rotation = t.Rotation();
    c.orthographicSize = orthographicSize;
    c.viewport = rect;
    c.depth = depth;
    c.background = backgroundColor;
    c.clearBackground = clearBackground;
    c.target = target_;
    return c;
}

PixelSize Camera::TargetSize() const {
    if (target_ != kNoTexture)
        if (RenderSystem* rs = RenderSystem::Of(GetEngine())) return rs->Backend().TextureSize(target_);
    // Also the answer for an off-screen target when the engine has no render system to ask.
    return ScreenSizeOf(GetEngine());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 p = WorldToScreen(ToCamera2D(), world.xy(), TargetSize());
    return {p.x, p.y, world.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 p = ScreenToWorld(ToCamera2D(), screen.xy(), TargetSize());
    return {p.x, p.y, screen.z};
}

bool Camera::ViewportContains(Vec2 screen) const { return engine::ViewportContains(ToCamera2D(), screen, TargetSize()); }
PixelRect Camera::PixelRectangle() const { return ViewportPixels(ToCamera2D(), TargetSize()); }
Rect Camera::VisibleWorldRect() const { return engine::VisibleWorldRect(ToCamera2D(), TargetSize()); }

float Camera::Aspect() const {
    PixelRect r = PixelRectangle();
    // A viewport rounded to no height gives 1 instead of a division by zero.
    return r.h > 0 ? static_cast<float>(r.w) / r.h : 1.0f;
}

void Camera::DiscardTargetContents() {
    if (target_ == kNoTexture) return;
    if (RenderSystem* rs = RenderSystem::Of(GetEngine())) rs->GetRenderer().ClearRenderTarget(target_);
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    Engine* engine = Engine::Current();
    out.clear();
    for (Camera* c : LiveCameras())
        if (!engine || &c->GetEngine() == engine) out.push_back(c);
    SmallStableSort(out, [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

Camera* Camera::Main() {
    // The first of AllCameras' order (by depth, ties as enabled) tagged so, else the first of all;
    // found in one walk, since this is asked for every frame.
    Engine* engine = Engine::Current();
    Camera *tagged = nullptr, *first = nullptr;
    for (Camera* c : LiveCameras()) {
        if (engine && &c->GetEngine() != engine) continue;
        // Strictly less keeps the earlier camera on equal depths: with depths 1, 0, 0 the second
        // one stays first, as in the sorted list.
        if (!first || c->depth < first->depth) first = c;
        if ((!tagged || c->depth < tagged->depth) && c->Object().CompareTag("MainCamera")) tagged = c;
    }
    return tagged ? tagged : first;
}

Camera* Camera::FindByName(const std::string& objectName) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    SceneObject* o = engine->Find(objectName);
    return o ? o->GetComponent<Camera>() : nullptr;
}

}  // namespace engine
