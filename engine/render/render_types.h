#pragma once
// Small value types shared by the drawing code: screen-space vertices, pixel rectangles, textures,
// CPU-side images and the 2D transform every primitive is drawn with.
#include <cstdint>
#include <vector>

#include "engine/core/vec.h"

namespace engine {

// A backend's handle for a texture (an uploaded image, a text string or an off-screen target).
// 0 means "none" (and, as a render target, the screen itself).
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

// One corner of a triangle, in target pixels (y down). The layout matches SDL_Vertex so that the
// SDL backends hand our arrays to SDL_RenderGeometry without copying.
struct Vertex {
    float x = 0, y = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// Integer pixel rectangle, y down, origin top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    constexpr bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
PixelRect Intersect(const PixelRect& a, const PixelRect& b);

struct PixelSize {
    int w = 0, h = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

// RGBA8 pixels in memory, rows top to bottom, 4 bytes a pixel in r, g, b, a order.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Position, rotation (degrees, counter-clockwise in a y-up world) and scale of what is drawn.
struct Transform2D {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};

    Vec2 Apply(Vec2 local) const;
    // Mean absolute scale: how much a line width or a radius grows under this transform.
    float UniformScale() const;
};

// A transform made ready for placing many points: its sine and cosine are worked out once, not
// per point. Places every point exactly (to the bit) where Transform2D::Apply does.
class PointPlacer {
public:
    explicit PointPlacer(const Transform2D& xf);
    Vec2 operator()(Vec2 local) const {
        Vec2 s{local.x * scale_.x, local.y * scale_.y};
        if (!rotated_) return s + position_;
        return Vec2{s.x * cos_ - s.y * sin_, s.x * sin_ + s.y * cos_} + position_;
    }

private:
    Vec2 position_;
    Vec2 scale_;
    bool rotated_ = false;
    float cos_ = 1, sin_ = 0;
};

// 0..1 float colour to 0..255 bytes, clamped and rounded half away from zero. Called for every
// vertex drawn, so it stays inline and off the maths library: the product is rounded in double,
// where adding the half is exact (in float, 0.49999997 + 0.5 would round up to 1).
inline std::uint8_t ColorByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // negatives, zeros and NaN
    if (channel >= 1.0f) return 255;
    const float scaled = channel * 255.0f;
    return static_cast<std::uint8_t>(static_cast<double>(scaled) + 0.5);
}
Color Multiply(const Color& a, const Color& b);

}  // namespace engine
