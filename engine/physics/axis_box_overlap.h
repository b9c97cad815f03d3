#pragma once
// Overlap of two unturned boxes without Box2D's general distance routine, which the trigger pass
// would otherwise run for every candidate pair. Box2D keeps a box as a core rectangle plus a thin
// skin (its polygon radius); two shapes overlap when the distance between their cores, less both
// skins, is below ten float epsilons. The answer here is exact arithmetic on the same corners, so
// it agrees with Box2D everywhere except within rounding of that threshold, where it declines to
// decide and the caller asks Box2D.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/vec.h"

namespace engine {

enum class BoxOverlap { Apart, Overlapping, TooCloseToCall };

// Core rectangles in world space (lower and upper corners); `skins` is the sum of both shapes'
// polygon radii.
inline BoxOverlap AxisBoxesOverlap(Vec2 loA, Vec2 hiA, Vec2 loB, Vec2 hiB, float skins) {
    const float gapX = std::max({loB.x - hiA.x, loA.x - hiB.x, 0.0f});
    const float gapY = std::max({loB.y - hiA.y, loA.y - hiB.y, 0.0f});
    const float threshold = skins + 10.0f * FLT_EPSILON;
    // Box2D's distance carries rounding of the size of the coordinates; stay well clear of it.
    const float magnitude = std::max({std::fabs(loA.x), std::fabs(loA.y), std::fabs(hiA.x), std::fabs(hiA.y),
                                      std::fabs(loB.x), std::fabs(loB.y), std::fabs(hiB.x), std::fabs(hiB.y)});
    const float margin = 1e-4f + 8.0f * FLT_EPSILON * magnitude;
    // Squared, so the common case of boxes far apart on one axis needs no square root.
    const float distanceSquared = gapX * gapX + gapY * gapY;
    const float near = std::max(threshold - margin, 0.0f);
    const float far = threshold + margin;
    if (distanceSquared < near * near) return BoxOverlap::Overlapping;
    if (distanceSquared > far * far) return BoxOverlap::Apart;
    return BoxOverlap::TooCloseToCall;
}

}  // namespace engine
