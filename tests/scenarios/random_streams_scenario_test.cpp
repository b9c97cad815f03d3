// What a level does is drawn from the run's gameplay stream alone: decorations that reseed their own
// draws (the ghost, the balloons, the foreground flyer) cannot change a level's play, while the run's
// seed does change what the level draws at random (the chaos platforms' looks).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/BallonAnimationStarter.h"
#include "effects/FirstPlannRandomFlyer.h"
#include "effects/Ghost.h"
#include "engine/core/engine.h"
#include "placement/ChaosPlatformSwitcher.h"
#include "scenarios/level_run.h"

namespace {

using testsupport::LevelRun;
using testsupport::PlayLevel;

// Level 3 has a row of chaos platforms and the backdrop's decorations.
const char* const kChaosLevel = "Level 3";

std::vector<int> ChaosLooks(engine::Engine& engine) {
    std::vector<int> looks;
    for (nilo::ChaosPlatformSwitcher* c : engine.FindComponents<nilo::ChaosPlatformSwitcher>(true))
        looks.push_back(c->ChosenLook());
    return looks;
}

template <class T>
int DestroyAllWith(engine::Engine& engine) {
    int n = 0;
    for (T* c : engine.FindComponents<T>(true)) engine.Destroy(&c->Object()), ++n;
    return n;
}

TEST(RandomStreams, TheLevelPlaysAlikeWithAndWithoutItsDecorations) {
    std::vector<int> looksWith, looksWithout;
    LevelRun with;
    with.scene = kChaosLevel;
    with.autoplay = true;
    with.seed = 3;
    with.afterLoad = [&](engine::Engine& e) { looksWith = ChaosLooks(e); };
    LevelRun without = with;
    int removed = 0;
    without.afterLoad = [&](engine::Engine& e) {
        looksWithout = ChaosLooks(e);
        removed = DestroyAllWith<nilo::Ghost>(e) + DestroyAllWith<nilo::BallonAnimationStarter>(e) +
                  DestroyAllWith<nilo::FirstPlannRandomFlyer>(e);
    };
    const auto a = PlayLevel(with), b = PlayLevel(without);
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(b.error, "");
    ASSERT_GT(removed, 0) << "the level should stand among decorations that draw at random";
    ASSERT_FALSE(looksWith.empty());
    EXPECT_EQ(looksWith, looksWithout);
    EXPECT_EQ(a.report.outcome, b.report.outcome);
    EXPECT_EQ(a.report.deaths, b.report.deaths);
    EXPECT_EQ(a.report.collected, b.report.collected);
    EXPECT_EQ(a.report.frames, b.report.frames);
    EXPECT_EQ(a.taps, b.taps);
    EXPECT_EQ(a.jumps, b.jumps);
}

TEST(RandomStreams, SeedsChangeTheChaosPlatformsLooks) {
    std::vector<std::vector<int>> bySeed;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        LevelRun run;
        run.scene = kChaosLevel;
        run.seed = seed;
        run.maxSeconds = 0.1;
        run.afterLoad = [&](engine::Engine& e) { bySeed.push_back(ChaosLooks(e)); };
        ASSERT_EQ(PlayLevel(run).error, "");
        LevelRun again = run;
        std::vector<int> repeat;
        again.afterLoad = [&](engine::Engine& e) { repeat = ChaosLooks(e); };
        ASSERT_EQ(PlayLevel(again).error, "");
        EXPECT_EQ(repeat, bySeed.back()) << "seed " << seed << " draws the same looks every run";
    }
    bool differ = false;
    for (const auto& looks : bySeed) differ = differ || looks != bySeed.front();
    EXPECT_TRUE(differ) << "four seeds all drew the same chaos looks";
}

}  // namespace
