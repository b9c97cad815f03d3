/*
 * Turns anchors, pivot, offset and size into rectangles and maps them to the screen. CanvasRect
 * resolves the parent chain in canvas units, PixelRect multiplies that by the canvas scale factor,
 * and PixelTransform walks the same chain for scale and rotation, which the layout leaves out. Hit
 * testing and ScreenCentre join the last two and flip y, because pointer coordinates run down.
 * Nothing is cached here, so a changed field shows in the next call.
 */
#include "engine/ui/ui_rect.h"

#include <cmath>
#include <numbers>

#include "engine/core/reflection.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

NILO_COMPONENT(UIRect) {
    type.Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta);
}

Rect UIRect::CanvasRect() const {
    // Ends the recursion at the root canvas. A nested canvas fails the comparison and is laid out
    // from its anchors like other elements.
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas == Canvas::RootOf(Object())) {
        Vec2 s = canvas->Size();
        return {0, 0, s.x, s.y};
    }
    Rect parent{0, 0, 0, 0};
    const Transform* up = GetTransform().Parent();
    // Only the direct parent counts: if it has no UIRect, the element is laid out against the
    // whole canvas, even when a rectangle sits higher up.
    const UIRect* parentRect = up ? up->Object().GetComponent<UIRect>() : nullptr;
    if (parentRect) {
        parent = parentRect->CanvasRect();
    } else if (Canvas* canvas = Canvas::RootOf(Object())) {
        Vec2 s = canvas->Size();
        parent = {0, 0, s.x, s.y};
    } else {
        // Outside a canvas the screen's pixels are the units.
        PixelSize s = ScreenSizeOf(GetEngine());
        parent = {0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
    }
    const float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
    const float ay0 = parent.y + parent.h * anchorMin.y, ay1 = parent.y + parent.h * anchorMax.y;
    const Vec2 size{ax1 - ax0 + sizeDelta.x, ay1 - ay0 + sizeDelta.y};
    // With a parent at 0 and 800 wide, x anchors 0 and 1, sizeDelta.x -40, pivot 0.5 and no
    // offset, the width is 760, the pivot lands at 400 and the left edge at 20.
    const Vec2 pivotAt{ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x, ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect UIRect::PixelRect() const {
    Rect r = CanvasRect();
    Canvas* canvas = Canvas::RootOf(Object());
    float k = canvas ? canvas->ScaleFactor() : 1.0f;
    return {r.x * k, r.y * k, r.w * k, r.h * k};
}

namespace {

bool IsIdentity(const Transform& t) {
    const Vec3 s = t.LocalScale();
    return s.x == 1 && s.y == 1 && t.LocalRotation() == 0;
}

// Scale and turn about a pivot point: p -> pivot + R S (p - pivot).
Transform2D AboutPivot(const Transform& t, Vec2 pivotAt) {
    Transform2D xf;
    xf.scale = {t.LocalScale().x, t.LocalScale().y};
    xf.rotation = t.LocalRotation();
    xf.position = {0, 0};
    // With position still zero this is R S pivot; the difference then holds the pivot still. At
    // scale 2 a pivot of (100, 50) goes to (200, 100), so the offset is (-100, -50).
    const Vec2 turned = xf.Apply(pivotAt);
    xf.position = pivotAt - turned;
    return xf;
}

}  // namespace

Transform2D UIRect::PixelTransform() const {
    Transform2D total;
    const Canvas* root = Canvas::RootOf(Object());
    // From this element up to (not including) the canvas root: the root's own transform places
    // nothing, it is the screen.
    for (const UIRect* rect = this; rect;) {
        const SceneObject& o = rect->Object();
        if (root && &root->Object() == &o) break;
        const Transform& t = o.GetTransform();
        if (!IsIdentity(t)) {
            const Rect r = rect->PixelRect();
            total = Chain(total, AboutPivot(t, {r.x + r.w * rect->pivot.x, r.y + r.h * rect->pivot.y}));
        }
        const Transform* up = t.Parent();
        rect = up ? up->Object().GetComponent<UIRect>() : nullptr;
    }
    return total;
}

bool UIRect::ContainsScreenPoint(Vec2 screen) const {
    const float height = static_cast<float>(ScreenSizeOf(GetEngine()).h);
    Vec2 p{screen.x, height - screen.y};
    const Transform2D xf = PixelTransform();
    if (xf.rotation != 0 || xf.scale.x != 1 || xf.scale.y != 1 || xf.position.x != 0 || xf.position.y != 0) {
        // Back into the laid-out rectangle: undo the offset, the turn, then the scale.
        if (xf.scale.x == 0 || xf.scale.y == 0) return false;
        const Vec2 d = p - xf.position;
        const float rad = -xf.rotation * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(rad), s = std::sin(rad);
        p = {(d.x * c - d.y * s) / xf.scale.x, (d.x * s + d.y * c) / xf.scale.y};
    }
    return PixelRect().Contains(p);
}

void UIRect::SetSize(Vec2 size) {
    Rect r = CanvasRect();
    // Adds the difference instead of assigning, because sizeDelta excludes the anchor span: with a
    // span of 300 and sizeDelta 20, asking for 400 adds 80 and gives 100.
    sizeDelta.x += size.x - r.w;
    sizeDelta.y += size.y - r.h;
    // Growing about the pivot keeps the pivot's position; nothing else to adjust.
}

bool UIRect::ScreenCentre(Vec2& out) const {
    if (!Object().ActiveInHierarchy()) return false;
    const Rect r = PixelRect();
    // Scaling or turning about an off-centre pivot moves the centre, so it goes through the
    // transform too.
    const Vec2 centre = PixelTransform().Apply({r.x + r.w / 2, r.y + r.h / 2});
    const float height = static_cast<float>(ScreenSizeOf(GetEngine()).h);
    out = {centre.x, height - centre.y};
    return true;
}

}  // namespace engine
