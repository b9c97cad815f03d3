#pragma once
// Range mapping, easing and rounding shared by the game. The maps do not clamp: values outside the
// source range map outside the target range, and an empty range divides by zero as floats do.
#include <algorithm>
#include <cmath>

namespace nilo {

struct MathHelpers {
    static float map01(float value, float min, float max) { return (value - min) / (max - min); }
    static float map10(float value, float min, float max) { return 1 - (value - min) / (max - min); }
    static float map(float value, float leftMin, float leftMax, float rightMin, float rightMax) {
        return (value - leftMin) * (rightMax - rightMin) / (leftMax - leftMin) + rightMin;
    }
    // The way from a to b at t, with t held to 0..1 (an easing step never overshoots its target).
    static float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
    // Halves go to the even neighbour (2.5 → 2, 3.5 → 4).
    static float roundToNearest(float value, float step) { return std::nearbyint(value / step) * step; }
};

}  // namespace nilo
