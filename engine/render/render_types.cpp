/*
 * Implements rectangle intersection, point placement, mean scale and colour modulation for the
 * drawing code.
 */
#include "engine/render/render_types.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Clamping turns a miss into an empty rectangle: spans 0 to 10 and 20 to 25 give x0 = 20 and
    // x1 = 10, so the width is 0, not -10.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Vec2 Transform2D::Apply(Vec2 local) const { return PointPlacer(*this)(local); }

PointPlacer::PointPlacer(const Transform2D& xf) : position_(xf.position), scale_(xf.scale), rotated_(xf.rotation != 0) {
    if (!rotated_) return;
    const float rad = xf.rotation * std::numbers::pi_v<float> / 180.0f;
    cos_ = std::cos(rad), sin_ = std::sin(rad);
}

float Transform2D::UniformScale() const { return 0.5f * (std::fabs(scale.x) + std::fabs(scale.y)); }

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
