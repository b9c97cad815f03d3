#include "engine/render/window_placement.h"

#include <algorithm>

namespace engine {

PixelSize FitWindowToDisplay(PixelSize usable) {
    // Whole steps of 16×9 keep the ratio exact.
    const int step = std::min(usable.w * 85 / 100 / 16, usable.h * 85 / 100 / 9);
    return {std::max(step * 16, kMinimumWindowSize.w), std::max(step * 9, kMinimumWindowSize.h)};
}

WindowPlacement FitPlacementToDisplays(WindowPlacement remembered, std::span<const PixelRect> usableAreas) {
    WindowPlacement p = remembered;
    p.width = std::max(p.width, kMinimumWindowSize.w);
    p.height = std::max(p.height, kMinimumWindowSize.h);
    // The window belongs to the display it overlaps most; overlapping none, its display is gone.
    const PixelRect* display = nullptr;
    if (p.hasPosition) {
        long long best = 0;
        for (const PixelRect& area : usableAreas) {
            const PixelRect common = Intersect(area, {p.x, p.y, p.width, p.height});
            const long long overlap = common.Empty() ? 0 : 1LL * common.w * common.h;
            if (overlap > best) best = overlap, display = &area;
        }
    }
    if (!display) {
        p.hasPosition = false;
        p.x = p.y = 0;
        if (!usableAreas.empty()) display = &usableAreas.front();
    }
    if (!display) return p;
    p.width = std::min(p.width, std::max(display->w, kMinimumWindowSize.w));
    p.height = std::min(p.height, std::max(display->h, kMinimumWindowSize.h));
    if (p.hasPosition) {
        // The whole window on its display where it fits, so no edge or title bar hides off-screen.
        p.x = std::clamp(p.x, display->x, std::max(display->x, display->x + display->w - p.width));
        p.y = std::clamp(p.y, display->y, std::max(display->y, display->y + display->h - p.height));
    }
    return p;
}

}  // namespace engine
