// The star rating on the real win panel with the real star animation: which stars each finish
// earns, the counter's "50%" and "100%" in the slot of a snowflake star, one OnRatingAdded per
// slot, and the stars reported at the finish.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/animator.h"
#include "engine/ui/ui_text.h"
#include "panels_scene.h"
#include "progress/CollectableUI.h"
#include "progress/LifeUI.h"
#include "ui/RatingUI.h"

using namespace nilo;

namespace {

// One finish and what it must give: the first three values after the name are set up in the level,
// the three flags are the stars expected, and the slots list the counter texts in the order they
// should appear.
struct FinishCase {
    const char* name;
    bool lifeLost;
    int collected, total;
    bool lives, half, full;
    std::vector<std::string> slots;  // the counter's text while each filled slot shows (a lives star leaves the count)
};

class RatingTest : public testsupport::PanelsFixture, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(RatingTest, StarsFillOneAfterTheOtherWithTheCounterShowingTheSnowflakeStars) {
    const FinishCase& f = GetParam();
    StartLevel();
    auto* rating = engine->FindComponent<RatingUI>(true);
    ASSERT_TRUE(rating);
    auto* flakes = engine->FindComponent<CollectableController>();
    // The counts are written straight into the controller and must be in place before Finish(),
    // after which the stars are already decided.
    flakes->totalAmount = f.total;
    flakes->currencyAmount = f.collected;
    // One life out of the fixture's three is enough to lose the lives star.
    if (f.lifeLost) engine->FindComponent<LifeController>()->TryDecreaseLifeCount(1);
    int added = 0;
    auto counting = rating->OnRatingAdded.Subscribe([&] { ++added; });
    // Starts at -1 because 0 is a real result: in the case without stars, a finish that reported
    // nothing would otherwise pass.
    int reported = -1;
    auto stars = rating->OnStarsEarned.Subscribe([&](int n) { reported = n; });

    Finish();
    engine::Animator* a = rating->animatorUI.Get();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetBool("isLifeGood"), f.lives);
    EXPECT_EQ(a->GetBool("isCollectableHalfGood"), f.half);
    EXPECT_EQ(a->GetBool("isCollectableFullGood"), f.full);
    EXPECT_EQ(reported, int(f.lives) + int(f.half) + int(f.full));
    EXPECT_EQ(rating->EarnedStars(), reported);
    // The displays now sit on the rating row, drawn last.
    EXPECT_EQ(engine->FindComponent<LifeUI>()->GetTransform().Parent(), &rating->GetTransform());
    EXPECT_EQ(rating->GetTransform().Children().back(), &rating->collectableUI->GetTransform());

    // Watch the slots fill on real time while the game stands still.
    std::vector<std::string> seen;
    std::string lastState;
    // The limit of 240 frames ends the loop when the animation never reaches its last state; the
    // check after it then fails instead of the test hanging.
    for (int i = 0; i < 240 && lastState != "End State"; ++i) {
        Frames(1);
        const std::string& state = a->CurrentStateName(0);
        // Only the change into a state is sampled, so a slot that fills over many frames gives one
        // entry. rfind with position 0 tests whether the name starts with "Fill".
        if (state != lastState && state.rfind("Fill", 0) == 0) {
            Frames(1);  // the rating follows the state in the next frame
            seen.push_back(rating->collectableUI->snowCount->text);
        }
        // Read again, since the branch above may have run one more frame and moved the animator
        // on.
        lastState = a->CurrentStateName(0);
    }
    EXPECT_EQ(lastState, "End State");
    EXPECT_EQ(seen, f.slots);
    EXPECT_EQ(added, static_cast<int>(f.slots.size())) << "one event per slot, however long it fills";
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    // Gold stars where slots filled.
    int gold = 0;
    // Find returns active objects only, so a hidden star is passed over, and a shown one counts
    // when its Gold child is switched on.
    for (const char* star : {"Star1", "Star2", "Star3"})
        if (engine->Find(star) && engine->Find(star)->GetTransform().Find("Gold")->Object().ActiveSelf()) ++gold;
    EXPECT_EQ(gold, reported);
}

// Six of ten is a ratio of 0.6, which earns the half star, while 6 / 10 in integers is 0, so the
// full star is missed and "50%" is the only entry. A lives star adds "0" in front, even with ten
// flakes collected. The lambda turns each case's name into the test's name, which gtest allows to
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Finishes, RatingTest,
    ::testing::Values(FinishCase{"AllLivesAllFlakes", false, 10, 10, true, true, true, {"0", "50%", "100%"}},
                      FinishCase{"LifeLostSixOfTen", true, 6, 10, false, true, false, {"50%"}},
                      FinishCase{"LifeLostAllFlakes", true, 10, 10, false, true, true, {"50%", "100%"}},
                      FinishCase{"AllLivesFourOfTen", false, 4, 10, true, false, false, {"0"}},
                      FinishCase{"NoFlakesInTheLevel", false, 0, 0, true, false, false, {"0"}},
                      FinishCase{"LifeLostNothing", true, 0, 5, false, false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits of both rules: 1/2 is exactly enough for the half star, 4/9 (0.44) is too little and
// 5/9 (0.56) enough. 9 / 10 is 0 in integers, so the full star needs the whole total.
TEST(LevelStars, HalfIsAFloatRatioAndFullAnIntegerQuotient) {
    EXPECT_TRUE(LevelStars::Of(true, 1, 2).half);
    EXPECT_FALSE(LevelStars::Of(true, 4, 9).half);
    EXPECT_TRUE(LevelStars::Of(true, 5, 9).half);
    EXPECT_FALSE(LevelStars::Of(true, 9, 10).full);
    EXPECT_FALSE(LevelStars::Of(true, 0, 0).half) << "0/0 is not a number";
    // An integer 0 / 0 is undefined in C++, so a total of zero has to be answered before any
    // division.
    EXPECT_FALSE(LevelStars::Of(true, 0, 0).full);
    EXPECT_EQ(LevelStars::Of(false, 3, 3).Count(), 2);
}

class RatingEvents : public testsupport::PanelsFixture {};

// The slot's event waits for a listener: ratingevent1 stays false while nobody is subscribed and
// turns true in the first frame after someone subscribes.
TEST_F(RatingEvents, ASlotFilledWithNobodyListeningRaisesItsEventWhenSomeoneListensWhileItFills) {
    StartLevel();
    auto* rating = engine->FindComponent<RatingUI>(true);
    auto* flakes = engine->FindComponent<CollectableController>();
    flakes->totalAmount = flakes->currencyAmount = 2;
    Finish();
    engine::Animator* a = rating->animatorUI.Get();
    // Stops as soon as the first slot starts to fill, because the subscription below must come
    // while that state is still running.
    for (int i = 0; i < 120 && !a->IsInState(0, "Fill First slot"); ++i) Frames(1);
    ASSERT_TRUE(a->IsInState(0, "Fill First slot")) << a->CurrentStateName(0);
    Frames(2);
    EXPECT_FALSE(rating->ratingevent1);
    int added = 0;
    auto counting = rating->OnRatingAdded.Subscribe([&] { ++added; });
    Frames(1);
    EXPECT_TRUE(rating->ratingevent1);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(a->GetBool("isFirstFilled"));
}

}  // namespace
