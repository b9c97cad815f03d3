/*
 * Checks how a window gets its size on a first start and how a remembered placement is adapted to
 * the displays present later. Both tests walk a table of cases, and a failure prints the case's
 * label beside the values obtained. The display sizes are written in the tables, so no real screen
 * takes part.
 */
#include "engine/render/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// The expected sizes are whole multiples of 16 by 9. For 1920 x 1040, 85 percent is 1632 x 884:
// the width holds 102 steps of 16 but the height only 98 steps of 9, which gives 1568 x 882.
TEST(WindowPlacement, FirstStartFitsTheLargest16By9In85PercentOfTheUsableArea) {
    struct Case {
        PixelSize usable, expected;
        const char* what;
    };
    const Case cases[] = {
        {{1920, 1040}, {1568, 882}, "1080p less a panel: the height decides"},
        {{1280, 680}, {1024, 576}, "720p less a panel: the whole window stays on the screen"},
        {{1366, 738}, {1104, 621}, "a common laptop"},
        {{3840, 2160}, {3264, 1836}, "4K"},
        {{5120, 1400}, {2112, 1188}, "ultra-wide: the height decides"},
        {{1080, 1920}, {912, 513}, "a portrait screen: the width decides"},
        {{700, 400}, {640, 360}, "smaller than the minimum: the minimum"},
    };
    for (const Case& c : cases) {
        const PixelSize got = FitWindowToDisplay(c.usable);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.w << "x" << got.h;
        // The minimum is exempt from these limits: 85 percent of a width of 700 is 595, yet the
        // result stays 640 wide.
        if (got.w > kMinimumWindowSize.w) {
            EXPECT_EQ(got.w * 9, got.h * 16) << c.what;
            EXPECT_LE(got.w, c.usable.w * 85 / 100) << c.what;
            EXPECT_LE(got.h, c.usable.h * 85 / 100) << c.what;
        }
    }
}

TEST(WindowPlacement, ARememberedPlacementIsMadeToFitTodaysDisplays) {
    // A laptop screen with a panel on top, and a second screen to its right.
    const std::vector<PixelRect> two{{0, 32, 1920, 1048}, {1920, 0, 2560, 1440}};
    const std::vector<PixelRect> laptopOnly{two[0]};
    struct Case {
        WindowPlacement remembered;
        const std::vector<PixelRect>* displays;
        WindowPlacement expected;
        const char* what;
    };
    // On the laptop screen a 1280 x 720 window can start at most at x = 1920 - 1280 = 640 and y =
    // 32 + 1048 - 720 = 360, so the one left at 1700, 900 moves there.
    const Case cases[] = {
        {{100, 200, 1280, 720, true, false}, &two, {100, 200, 1280, 720, true, false}, "kept as left"},
        {{2200, 100, 1600, 900, true, true},
         &two,
         {2200, 100, 1600, 900, true, true},
         "full screen on the second"},
        {{2200, 100, 1600, 900, true, false},
         &laptopOnly,
         {0, 0, 1600, 900, false, false},
         "its screen was unplugged: centred on the one left"},
        {{10, 40, 3000, 2000, true, false},
         &laptopOnly,
         {0, 32, 1920, 1048, true, false},
         "larger than its screen: shrunk to it"},
        {{1700, 900, 1280, 720, true, false},
         &laptopOnly,
         {640, 360, 1280, 720, true, false},
         "hanging over the edges: moved back on"},
        {{0, 0, 200, 100, false, false}, &two, {0, 0, 640, 360, false, false}, "too small: the minimum"},
        {{5, 5, -1, 0, true, false},
         &laptopOnly,
         {5, 32, 640, 360, true, false},
         "nonsense sizes: the minimum, below the panel"},
    };
    for (const Case& c : cases) {
        const WindowPlacement got = FitPlacementToDisplays(c.remembered, *c.displays);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.x << "," << got.y << " " << got.width << "x"
                                   << got.height << (got.hasPosition ? " placed" : " centred")
                                   << (got.fullscreen ? " full screen" : "");
    }
}

}  // namespace
}  // namespace engine
