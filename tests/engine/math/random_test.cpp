/*
 * Pins down the random generator that gameplay and decorations draw from: its exact sequence for a
 * seed, the limits of its integer and float ranges, and how evenly draws spread. One test runs
 * whole engines to show that the gameplay stream is independent of the looks stream. The
 * statistical checks use fixed seeds, so they give the same result on every run instead of failing
 * by chance.
 */
#include "engine/math/random.h"

#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace engine {
namespace {

std::vector<std::uint32_t> Draws(std::uint32_t seed, int n) {
    Random r(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.NextUInt());
    return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequenceOnEveryRun) {
    // Recorded once: a change here breaks every recorded replay and headless scenario.
    const std::vector<std::uint32_t> golden = {2837322924u, 544945897u, 479756282u, 3500138142u, 339756180u};
    EXPECT_EQ(Draws(42, 5), golden);
    EXPECT_EQ(Draws(7, 100), Draws(7, 100));
    EXPECT_NE(Draws(7, 4), Draws(8, 4));
    // Four zeros in a row would mean that a zero seed leaves the generator stuck.
    EXPECT_NE(Draws(0, 4), std::vector<std::uint32_t>(4, 0u)) << "seed 0 must not be a dead state";
}

TEST(RandomTest, AnEnginesGameplayDrawsFollowTheSeedWhateverTheLooksDraw) {
    std::vector<int> quiet, busy;
    for (bool drawLooks : {false, true}) {
        EngineOptions options;
        options.seed = 90;
        Engine engine(options);
        std::vector<int>& out = drawLooks ? busy : quiet;
        for (int i = 0; i < 16; ++i) {
            if (drawLooks) {
                engine.LooksRandom().Range(0.0f, 1.0f);
                // Reseeds as well as draws, so a state shared between the two streams would upset
                // the next gameplay value.
                engine.LooksRandom().InitState(static_cast<std::uint32_t>(i));
            }
            out.push_back(engine.GameplayRandom().Range(0, 1000));
        }
    }
    EXPECT_EQ(quiet, busy) << "decorations draw from the looks stream only";
    Random fresh(90);
    // Equality with the first draw of a fresh generator also shows that building the engine uses
    // up no gameplay draws.
    EXPECT_EQ(quiet.front(), fresh.Range(0, 1000)) << "the gameplay stream starts at the run's seed";
    EngineOptions other;
    other.seed = 91;
    Engine second(other);
    std::vector<int> seeded;
    for (int i = 0; i < 16; ++i) seeded.push_back(second.GameplayRandom().Range(0, 1000));
    EXPECT_NE(seeded, quiet);
}

TEST(RandomTest, IntegerRangeExcludesItsMaximumAndReachesEveryValue) {
    struct Case {
        int min, max;
    } cases[] = {{0, 3}, {-1, 2}, {5, 6}, {-10, -7}};
    Random r(3);
    for (const auto& c : cases) {
        std::vector<int> seen(c.max - c.min, 0);
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max) << "max is exclusive";
            // The asserts above keep this index inside seen: for {-1, 2} the values -1, 0 and 1
            // map to 0, 1 and 2.
            ++seen[v - c.min];
        }
        for (int count : seen) EXPECT_GT(count, 0) << "range [" << c.min << ", " << c.max << ")";
    }
}

TEST(RandomTest, EmptyOrReversedIntegerRangeGivesItsMinimum) {
    Random r(1);
    EXPECT_EQ(r.Range(4, 4), 4);
    // Reversed bounds give the first argument, not the smaller one.
    EXPECT_EQ(r.Range(4, 2), 4);
}

TEST(RandomTest, FullIntegerSpanStaysInRange) {
    Random r(11);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which does not fit in an int, so computing it in
        // int would overflow.
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, IntegerDrawsAreUnbiased) {
    Random r(2024);
    constexpr int kBuckets = 10, kDraws = 200000;
    int counts[kBuckets] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[r.Range(0, kBuckets)];
    // Each bucket expects 200000 / 10 = 20000 hits and may be off by 1000, over seven standard
    // deviations for an even spread.
    for (int c : counts) EXPECT_NEAR(c, kDraws / kBuckets, kDraws / kBuckets * 0.05);
}

TEST(RandomTest, FloatDrawsStayInsideTheRangeAndSpreadAcrossIt) {
    struct Case {
        float a, b;
    } cases[] = {{0, 1}, {0.7f, 1.5f}, {10, 25}, {1, -1}, {3, 3}};
    Random r(5);
    for (const auto& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Both start at the opposite end, so they close in on the true extremes as values arrive.
        float smallest = hi, largest = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = r.Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // For {3, 3} the tolerance is 0, so every draw must be exactly 3; the reversed {1, -1}
        // must still fill -1 to 1.
        EXPECT_LE(smallest - lo, (hi - lo) * 0.01f);
        EXPECT_LE(hi - largest, (hi - lo) * 0.01f);
    }
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

}  // namespace
}  // namespace engine
