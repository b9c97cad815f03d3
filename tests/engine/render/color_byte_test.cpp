// Colour bytes are rounded inline for every vertex drawn. They must come out exactly as the maths
// library rounds (half away from zero, after clamping to 0..1): one step off in a channel changes
// a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/render_types.h"

namespace engine {
namespace {

std::uint8_t LibraryRounding(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

TEST(ColorByte, RoundsEveryEdgeAsTheMathsLibraryDoes) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<float> cases = {0.0f, -0.0f, -1e-30f, -1.0f, -inf, 1.0f, 1.0000001f, 2.0f, inf,
                                std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                                0.49999997f / 255.0f, 0.5f / 255.0f, 254.5f / 255.0f, 0.99999994f};
    // Around every half step, where rounding decides between two bytes, and on every whole step.
    for (int k = 0; k < 256; ++k) {
        for (float centre : {(k + 0.5f) / 255.0f, k / 255.0f}) {
            float below = centre, above = centre;
            cases.push_back(centre);
            for (int ulp = 0; ulp < 8; ++ulp) {
                below = std::nextafter(below, 0.0f);
                above = std::nextafter(above, 2.0f);
                cases.push_back(below);
                cases.push_back(above);
            }
        }
    }
    for (float c : cases) EXPECT_EQ(ColorByte(c), LibraryRounding(c)) << std::hexfloat << c;
}

TEST(ColorByte, NotANumberGivesNoColour) {
    EXPECT_EQ(ColorByte(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(ColorByte(-std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace engine
