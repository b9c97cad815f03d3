#include "engine/math/perlin_noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(PerlinNoiseTest, StaysWithinZeroToOneAndUsesMostOfIt) {
    float lowest = 1, highest = 0;
    for (float x = -40; x < 40; x += 0.173f) {
        for (float y = -40; y < 40; y += 0.231f) {
            const float v = PerlinNoise(x, y);
            ASSERT_GE(v, 0.0f) << x << ", " << y;
            ASSERT_LE(v, 1.0f) << x << ", " << y;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
}

TEST(PerlinNoiseTest, IsContinuousAcrossCellBorders) {
    // Sample along lines that cross many lattice lines, including the negative side and the point
    // where the permutation wraps at 256.
    const float step = 1e-3f;
    for (float start : {-3.0f, 0.0f, 254.5f}) {
        for (float x = start; x < start + 3; x += step) {
            EXPECT_LT(std::fabs(PerlinNoise(x + step, 0.37f) - PerlinNoise(x, 0.37f)), 0.01f) << x;
            EXPECT_LT(std::fabs(PerlinNoise(0.61f, x + step) - PerlinNoise(0.61f, x)), 0.01f) << x;
        }
    }
}

TEST(PerlinNoiseTest, IsAFixedFunctionOfThePoint) {
    EXPECT_EQ(PerlinNoise(1.25f, 7.5f), PerlinNoise(1.25f, 7.5f));
    EXPECT_NE(PerlinNoise(1.25f, 7.5f), PerlinNoise(7.5f, 1.25f));
    // Every lattice point is a zero of the gradient noise: 0.5 after mapping.
    for (int i = -3; i < 3; ++i) EXPECT_FLOAT_EQ(PerlinNoise(static_cast<float>(i), static_cast<float>(2 * i)), 0.5f);
}

}  // namespace
}  // namespace engine
