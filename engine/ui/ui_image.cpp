#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_assets.h"

namespace engine {

NILO_COMPONENT(UIImage) {
    type.Base("UIGraphic")
        .Field("sprite", &UIImage::sprite)
        .Field("shape", &UIImage::shape)
        .Field("cornerRadius", &UIImage::cornerRadius)
        .Field("imageType", &UIImage::imageType)
        .Field("fillMethod", &UIImage::fillMethod)
        .Field("fillOrigin", &UIImage::fillOrigin)
        .Field("fillAmount", &UIImage::fillAmount)
        .Field("fillClockwise", &UIImage::fillClockwise)
        .Field("preserveAspect", &UIImage::preserveAspect)
        .Field("spriteUnitSize", &UIImage::spriteUnitSize);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from the rectangle's centre at this angle (radians, 0 up, clockwise) leaves it; with
// rounded corners the ray leaves through the corner's arc, so a round timer empties as a true pie.
Vec2 EdgePoint(const Rect& r, float radius, float angle) {
    const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    const Vec2 d{std::sin(angle), std::cos(angle)};
    float t = 1e9f;
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, (r.w / 2) / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, (r.h / 2) / std::fabs(d.y));
    Vec2 p = c + d * t;
    // The corner's circle centre, on the side of the ray; outside the inset box the arc decides.
    const Vec2 inset{r.w / 2 - radius, r.h / 2 - radius};
    const Vec2 q{c.x + std::copysign(inset.x, d.x), c.y + std::copysign(inset.y, d.y)};
    if (radius > 0 && std::fabs(p.x - c.x) > inset.x && std::fabs(p.y - c.y) > inset.y) {
        // |c + d t - q| = radius, the far root.
        const Vec2 m = c - q;
        const float b = m.x * d.x + m.y * d.y;
        const float k = m.x * m.x + m.y * m.y - radius * radius;
        p = c + d * (-b + std::sqrt(std::max(0.0f, b * b - k)));
    }
    return p;
}

// The part of a shape a clock hand sweeps from the top: star-shaped around the centre, so the
// polygon is simple even past half a turn.
std::vector<Vec2> PieOfRect(const Rect& r, float radius, float amount, bool clockwise) {
    const int segments = std::max(2, static_cast<int>(std::ceil(96 * amount)));
    std::vector<Vec2> points;
    points.push_back({r.x + r.w / 2, r.y + r.h / 2});
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * amount * static_cast<float>(i) / segments;
        points.push_back(EdgePoint(r, radius, clockwise ? a : -a));
    }
    return points;
}

// The upright box around a rectangle as drawn (a clip cannot turn).
Rect BoundsThrough(const Transform2D& xf, const Rect& r) {
    const Vec2 corners[] = {xf.Apply({r.x, r.y}), xf.Apply({r.x + r.w, r.y}), xf.Apply({r.x, r.y + r.h}),
                            xf.Apply({r.x + r.w, r.y + r.h})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void UIImage::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

const Sprite* UIImage::ResolveSprite() {
    if (sprite.empty()) return nullptr;
    if (resolved_ && resolvedName_ == sprite) return resolved_.get();
    resolved_ = SpritesOf(GetEngine()).Get(sprite);
    resolvedName_ = sprite;
    if (!resolved_ && !reported_) {
        reported_ = true;
        Log::Error("UIImage on '" + Name() + "': no sprite named '" + sprite + "'");
    }
    return resolved_.get();
}

void UIImage::Draw(Renderer& renderer, const UIDrawContext& context) {
    const Color tinted = Multiply(color, context.tint);
    if (tinted.a <= 0) return;
    const Rect& r = context.pixels;
    const bool filled = imageType == UIImageType::Filled;
    const float amount = filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    if (amount <= 0 || r.w <= 0 || r.h <= 0) return;
    const Sprite* s = ResolveSprite();
    const Transform2D& toScreen = context.transform;

    // A pie of a plain shape is drawn as the pie itself, following the rounded corners.
    if (filled && fillMethod == UIFillMethod::Radial360 && amount < 1 && !s) {
        const float radius =
            shape == UIImageShape::RoundedRect ? std::min({cornerRadius * context.scale, r.w / 2, r.h / 2}) : 0.0f;
        std::vector<Vec2> pie = PieOfRect(r, radius, amount, fillClockwise);
        renderer.FillPolygon(pie, toScreen, tinted);
        return;
    }
    // A bar clips the full drawing, so rounded ends and sprites keep their look as they fill.
    bool clipped = false;
    if (filled && amount < 1) {
        Rect part = r;
        part.w = r.w * amount;
        if (fillOrigin == UIFillOrigin::RightOrBottom) part.x = r.x + r.w - part.w;
        renderer.PushClip(BoundsThrough(toScreen, part));
        clipped = true;
    }
    if (!s) {
        if (shape == UIImageShape::RoundedRect) {
            float radius = std::min({cornerRadius * context.scale, r.w / 2, r.h / 2});
            renderer.FillRoundedRect(r, radius, toScreen, tinted);
        } else {
            renderer.FillRect(r, toScreen, tinted);
        }
    } else {
        const float unit = std::max(spriteUnitSize, 1e-3f) * context.scale;  // pixels per sprite unit
        Transform2D xf;
        if (imageType == UIImageType::Sliced) {
            // Borders keep their size in virtual units; the middle stretches to the rectangle.
            xf.scale = {unit, unit};
            Vec2 size{r.w / unit, r.h / unit};
            Rect to = SlicedBounds(*s, size);
            xf.position = {r.x - to.x * unit, r.y - to.y * unit};
            renderer.DrawSpriteSliced(*s, size, Chain(xf, toScreen), tinted);
        } else {
            Vec2 k{r.w / std::max(s->bounds.w, 1e-6f), r.h / std::max(s->bounds.h, 1e-6f)};
            Rect box = r;
            if (preserveAspect) {
                float m = std::min(k.x, k.y);
                k = {m, m};
                box = {r.x + (r.w - s->bounds.w * m) / 2, r.y + (r.h - s->bounds.h * m) / 2, s->bounds.w * m,
                       s->bounds.h * m};
            }
            xf.scale = k;
            xf.position = {box.x - s->bounds.x * k.x, box.y - s->bounds.y * k.y};
            renderer.DrawSprite(*s, Chain(xf, toScreen), tinted);
        }
    }
    if (clipped) renderer.PopClip();
}

}  // namespace engine
