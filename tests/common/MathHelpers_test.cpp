/*
 * Pins down with worked values how the range and rounding helpers treat input beyond the range, a
 * zero-width range and exact halves.
 */
#include "common/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using nilo::MathHelpers;

TEST(MathHelpers, MapsRangesWithoutClamping) {
    EXPECT_FLOAT_EQ(MathHelpers::map01(5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(MathHelpers::map10(5, 0, 20), 0.75f);
    EXPECT_FLOAT_EQ(MathHelpers::map(15, 10, 20, 0, 100), 50);
    EXPECT_FLOAT_EQ(MathHelpers::map01(20, 0, 10), 2);
    // Zero width divides by zero: -2/0 is infinite, 0/0 is NaN.
    EXPECT_TRUE(std::isinf(MathHelpers::map01(1, 3, 3)));
    EXPECT_TRUE(std::isnan(MathHelpers::map01(3, 3, 3)));
}

TEST(MathHelpers, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        // 7.5/5 = 1.5 and 12.5/5 = 2.5 both round to 2, giving 10.
        float value, step, expected;
    } cases[] = {{7.5f, 5, 10}, {12.5f, 5, 10}, {-7.5f, 5, -10}, {2.5f, 1, 2}, {3.5f, 1, 4}, {-2.5f, 1, -2}, {6, 5, 5}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(MathHelpers::roundToNearest(c.value, c.step), c.expected) << c.value;
}
