/*
 * Draws a string in its element's rectangle: the anchor point is found first in layout pixels, and
 * the element's transform is applied to it afterwards. Plain and merely scaled text goes through
 * DrawText at whole pixel positions; turned text fetches its cached texture and draws that as a
 * rotated quad. Text that is empty, fully transparent or rounds to size zero is skipped.
 */
#include "engine/ui/ui_text.h"

#include <cmath>

#include "engine/core/reflection.h"
#include "engine/render/renderer.h"

namespace engine {

NILO_COMPONENT(UIText) {
    type.Base("UIGraphic")
        .Field("text", &UIText::text)
        .Field("fontSize", &UIText::fontSize)
        .Field("bold", &UIText::bold)
        .Field("alignment", &UIText::alignment)
        .Field("verticalAlignment", &UIText::verticalAlignment);
}

void UIText::Draw(Renderer& renderer, const UIDrawContext& context) {
    const Color tinted = Multiply(color, context.tint);
    if (text.empty() || tinted.a <= 0) return;
    TextStyle style;
    // Sizes are whole pixels, as Measure and Get are passed integers: 32 units at scale 1.5 give
    // 48, and a result below 0.5 rounds to 0 and draws nothing.
    style.size = std::round(fontSize * context.scale);
    if (style.size < 1) return;
    style.color = tinted;
    style.weight = bold ? FontWeight::Bold : FontWeight::Regular;
    style.align = alignment == UITextAlign::Left    ? TextAlign::Left
                  : alignment == UITextAlign::Right ? TextAlign::Right
                                                    : TextAlign::Center;
    const Transform2D& xf = context.transform;
    const bool transformed = xf.rotation != 0 || xf.scale.x != 1 || xf.scale.y != 1 || xf.position.x != 0 || xf.position.y != 0;
    const float grown = transformed ? xf.UniformScale() : 1.0f;
    const Rect& r = context.pixels;
    Vec2 at;
    at.x = style.align == TextAlign::Left ? r.x : style.align == TextAlign::Right ? r.x + r.w : r.x + r.w / 2;
    // DrawText centres the block on the point; top and bottom alignment move it by half its height.
    const float half = renderer.Text().Measure(text, static_cast<int>(style.size), style.weight, style.align).h / 2.0f;
    // The half height comes from the ungrown size, because this point still lies in the laid-out
    // rectangle and xf.Apply moves it later.
    at.y = verticalAlignment == UITextVerticalAlign::Top      ? r.y + r.h - half
           : verticalAlignment == UITextVerticalAlign::Bottom ? r.y + half
                                                              : r.y + r.h / 2;
    if (!transformed) {
        renderer.DrawText(text, style, {std::round(at.x), std::round(at.y)});
        return;
    }
    // Scaled or turned: the glyphs are rendered at the grown size, then placed (and turned) where
    // the anchor point went.
    style.size = std::round(style.size * grown);
    if (style.size < 1) return;
    const Vec2 placed = xf.Apply(at);
    if (xf.rotation == 0) {
        renderer.DrawText(text, style, {std::round(placed.x), std::round(placed.y)});
        return;
    }
    const TextCache::Entry* e = renderer.Text().Get(text, static_cast<int>(style.size), style.weight, style.align);
    if (!e || e->texture == kNoTexture) return;
    const float w = static_cast<float>(e->size.w), h = static_cast<float>(e->size.h);
    // The quad is placed relative to the anchor, so the turn goes about it: right-aligned text 80
    // wide spans -80 to 0, centred text -40 to 40.
    const float left = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Right ? -w : -w / 2;
    Transform2D turn;
    turn.position = placed;
    turn.rotation = xf.rotation;
    renderer.DrawTexture(e->texture, {left, -h / 2, w, h}, turn, style.color);
}

}  // namespace engine
