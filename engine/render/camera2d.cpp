/*
 * Maps between world units and target pixels. ViewportPixels fixes the camera's pixel rectangle,
 * PixelsPerUnit takes the scale from its height, and the conversions work from its centre, turning
 * by the camera's rotation and flipping y. Both directions use the same rounded rectangle and
 * scale, so they undo each other up to float error while the scale is above zero.
 */
#include "engine/render/camera2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PixelRect ViewportPixels(const Camera2D& camera, PixelSize size) {
    const Rect& v = camera.viewport;
    // Edges are rounded, not widths, so viewports that share an edge leave no gap: on 1281 pixels,
    // halves starting at 0 and 0.5 cover 0 to 641 and 641 to 1281.
    auto px = [](float f, int total) { return std::clamp(static_cast<int>(std::lround(f * total)), 0, total); };
    int x0 = px(v.x, size.w), x1 = px(v.x + v.w, size.w);
    int top = px(1.0f - (v.y + v.h), size.h), bottom = px(1.0f - v.y, size.h);
    return {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

float PixelsPerUnit(const Camera2D& camera, PixelSize size) {
    if (camera.orthographicSize <= 0) return 0;
    // A height of 720 and a size of 5 give 720 / 10 = 72 pixels a unit; the same scale serves x.
    return static_cast<float>(ViewportPixels(camera, size).h) / (2.0f * camera.orthographicSize);
}

static Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 WorldToScreen(const Camera2D& camera, Vec2 world, PixelSize size) {
    PixelRect vp = ViewportPixels(camera, size);
    float ppu = PixelsPerUnit(camera, size);
    Vec2 view = Rotate(world - camera.position, -camera.rotation);
    return {vp.x + vp.w * 0.5f + view.x * ppu, vp.y + vp.h * 0.5f - view.y * ppu};
}

// ScreenToWorld with the viewport and its scale already worked out.
static Vec2 ScreenToWorldIn(const Camera2D& camera, Vec2 screen, const PixelRect& vp, float ppu) {
    // No size or no height leaves nothing to divide by; every pixel then maps to the camera's
    // position.
    if (ppu <= 0) return camera.position;
    Vec2 view{(screen.x - (vp.x + vp.w * 0.5f)) / ppu, ((vp.y + vp.h * 0.5f) - screen.y) / ppu};
    return Rotate(view, camera.rotation) + camera.position;
}

Vec2 ScreenToWorld(const Camera2D& camera, Vec2 screen, PixelSize size) {
    return ScreenToWorldIn(camera, screen, ViewportPixels(camera, size), PixelsPerUnit(camera, size));
}

bool ViewportContains(const Camera2D& camera, Vec2 screen, PixelSize size) {
    PixelRect vp = ViewportPixels(camera, size);
    return screen.x >= vp.x && screen.x < vp.x + vp.w && screen.y >= vp.y && screen.y < vp.y + vp.h;
}

Rect VisibleWorldRect(const Camera2D& camera, PixelSize size) {
    // Asked every frame (the autoplayer's eye): the viewport and its scale once for the four corners.
    const PixelRect vp = ViewportPixels(camera, size);
    const float ppu = PixelsPerUnit(camera, size);
    // All four are needed, since a rotated view's extremes may lie at any corner.
    Vec2 corners[4] = {
        ScreenToWorldIn(camera, {float(vp.x), float(vp.y)}, vp, ppu),
        ScreenToWorldIn(camera, {float(vp.x + vp.w), float(vp.y)}, vp, ppu),
        ScreenToWorldIn(camera, {float(vp.x), float(vp.y + vp.h)}, vp, ppu),
        ScreenToWorldIn(camera, {float(vp.x + vp.w), float(vp.y + vp.h)}, vp, ppu),
    };
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // Touching edges count, so a box of no width or height can still overlap.
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace engine
