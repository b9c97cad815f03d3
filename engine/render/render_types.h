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

// 0..1 float colour to 0..255 bytes, clamped and rounded.
std::uint8_t ColorByte(float channel);
Color Multiply(const Color& a, const Color& b);

}  // namespace engine
