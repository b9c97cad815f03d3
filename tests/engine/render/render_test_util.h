#pragma once
// Helpers for pixel checks on the software target.
#include <cstdint>
#include <algorithm>

#include "engine/render/render_types.h"

namespace engine::test {

struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

inline Rgba PixelAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Bounding box of every pixel that has exactly this colour; empty when there is none.
inline PixelRect BoxOf(const Image& image, Rgba colour) {
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (PixelAt(image, x, y) == colour) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

inline int CountOf(const Image& image, Rgba colour) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += PixelAt(image, x, y) == colour;
    return n;
}

}  // namespace engine::test
