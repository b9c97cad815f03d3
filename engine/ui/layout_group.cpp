#include "engine/ui/layout_group.h"

#include "engine/core/reflection.h"
#include "engine/ui/ui_rect.h"

namespace engine {

NILO_COMPONENT(LayoutGroup) {
    type.Field("paddingLeft", &LayoutGroup::paddingLeft)
        .Field("paddingRight", &LayoutGroup::paddingRight)
        .Field("paddingTop", &LayoutGroup::paddingTop)
        .Field("paddingBottom", &LayoutGroup::paddingBottom)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}
NILO_COMPONENT(HorizontalLayout) { type.Base("LayoutGroup"); }
NILO_COMPONENT(VerticalLayout) { type.Base("LayoutGroup"); }

namespace {
float Across(LayoutAlign align, float start, float available, float size) {
    switch (align) {
        case LayoutAlign::Start: return start;
        case LayoutAlign::Center: return start + (available - size) / 2;
        case LayoutAlign::End: return start + available - size;
    }
    return start;
}
}  // namespace

void LayoutGroup::Apply() {
    const UIRect* self = GetComponent<UIRect>();
    if (!self) return;
    const Rect area = self->CanvasRect();
    const bool row = Horizontal();
    // Along a row x grows from the left edge; down a column we walk from the top edge downwards.
    float cursor = row ? paddingLeft : area.h - paddingTop;
    for (Transform* child : GetTransform().Children()) {
        SceneObject& o = child->Object();
        if (!o.ActiveSelf()) continue;
        UIRect* r = o.GetComponent<UIRect>();
        if (!r) continue;
        const Vec2 size = r->Size();
        Vec2 corner;  // lower-left corner, relative to the parent's lower-left
        if (row) {
            // Start is the top edge across a row, as the text of a toolbar reads.
            const float y0 = Across(LayoutAlign(2 - static_cast<int>(childAlignment)), paddingBottom,
                                    area.h - paddingTop - paddingBottom, size.y);
            corner = {cursor, y0};
            cursor += size.x + spacing;
        } else {
            const float x0 = Across(childAlignment, paddingLeft, area.w - paddingLeft - paddingRight, size.x);
            corner = {x0, cursor - size.y};
            cursor -= size.y + spacing;
        }
        // Pinned to the parent's lower-left corner, the pivot keeps its meaning for the child.
        r->anchorMin = r->anchorMax = {0, 0};
        r->sizeDelta = size;
        r->anchoredPosition = {corner.x + size.x * r->pivot.x, corner.y + size.y * r->pivot.y};
    }
}

}  // namespace engine
