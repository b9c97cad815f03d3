#pragma once
// Where the window opens and how big. A first start opens at the largest 16:9 size that fits 85%
// of the display's usable area (the screen less panels and docks); later starts reopen as the last
// run left the window, made to fit the displays there are now.
#include <span>

#include "engine/render/render_types.h"

namespace engine {

struct WindowPlacement {
    int x = 0, y = 0;  // top-left corner of the window's frame, in desktop pixels
    int width = 0, height = 0;
    bool hasPosition = false;  // false: centred on the first display
    bool fullscreen = false;   // x, y, width, height are then the windowed place to return to
    constexpr bool operator==(const WindowPlacement&) const = default;
};

// The window is never made smaller than this.
inline constexpr PixelSize kMinimumWindowSize{640, 360};

// The largest 16:9 size within 85% of the usable area, and no smaller than the minimum.
PixelSize FitWindowToDisplay(PixelSize usable);

// A remembered placement made safe for today's displays (usable areas, the first is the primary):
// a window that overlaps no display (one unplugged since) is centred on the first one, one that
// hangs over the edges of its display is moved back onto it, and the size is kept between the
// minimum and the usable area of the display it opens on.
WindowPlacement FitPlacementToDisplays(WindowPlacement remembered, std::span<const PixelRect> usableAreas);

}  // namespace engine
