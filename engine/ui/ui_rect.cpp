#include "engine/ui/ui_rect.h"

#include "engine/core/reflection.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"

namespace engine {

NILO_COMPONENT(UIRect) {
    type.Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta);
}

Rect UIRect::CanvasRect() const {
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas == Canvas::RootOf(Object())) {
        Vec2 s = canvas->Size();
        return {0, 0, s.x, s.y};
    }
    Rect parent{0, 0, 0, 0};
    const Transform* up = GetTransform().Parent();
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
    const Vec2 pivotAt{ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x, ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect UIRect::PixelRect() const {
    Rect r = CanvasRect();
    Canvas* canvas = Canvas::RootOf(Object());
    float k = canvas ? canvas->ScaleFactor() : 1.0f;
    return {r.x * k, r.y * k, r.w * k, r.h * k};
}

bool UIRect::ContainsScreenPoint(Vec2 screen) const {
    const float height = static_cast<float>(ScreenSizeOf(GetEngine()).h);
    return PixelRect().Contains({screen.x, height - screen.y});
}

void UIRect::SetSize(Vec2 size) {
    Rect r = CanvasRect();
    sizeDelta.x += size.x - r.w;
    sizeDelta.y += size.y - r.h;
    // Growing about the pivot keeps the pivot's position; nothing else to adjust.
}

bool UIRect::ScreenCentre(Vec2& out) const {
    if (!Object().ActiveInHierarchy()) return false;
    Rect r = PixelRect();
    const float height = static_cast<float>(ScreenSizeOf(GetEngine()).h);
    out = {r.x + r.w / 2, height - (r.y + r.h / 2)};
    return true;
}

}  // namespace engine
