#include "engine/render/render_types.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Vec2 Transform2D::Apply(Vec2 local) const {
    Vec2 s{local.x * scale.x, local.y * scale.y};
    if (rotation == 0) return s + position;
    float rad = rotation * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), sn = std::sin(rad);
    return Vec2{s.x * c - s.y * sn, s.x * sn + s.y * c} + position;
}

float Transform2D::UniformScale() const { return 0.5f * (std::fabs(scale.x) + std::fabs(scale.y)); }

std::uint8_t ColorByte(float channel) {
    float c = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
