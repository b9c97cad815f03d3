// Learning her jump by watching it: a rise followed frame by frame, up and down again, gives the times
// at which her centre passes each height; a press she did not take teaches nothing.
#include "devtools/JumpWatcher.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nilo;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kSpeed = 12, kPull = 30;  // take-off speed and gravity: top 2.4 high after 0.4 s

// Her centre over a jump from y0, with the shake of her stride drawn on top, landing on `floor`.
float Arc(double t, float y0, float floor, float shake) {
    const float up = kSpeed * static_cast<float>(t) - kPull * static_cast<float>(t * t) / 2;
    const float stride = shake * static_cast<float>(std::sin(t * 40));
    return std::max(y0 + up, floor) + stride;
}

// Presses at time 1 and follows the jump frame by frame until she has stood a while.
void WatchOneJump(JumpWatcher& watcher, float floor, float shake = 0) {
    const double pressed = 1;
    watcher.Pressed(pressed, 0);
    for (double t = kFrame; t < 1.6; t += kFrame) watcher.Saw(pressed + t, Arc(t, 0, floor, shake), false);
}

TEST(JumpWatcher, ReadsTheTimesOfHerRiseAndFallFromOneJumpSeen) {
    JumpWatcher watcher;
    EXPECT_TRUE(watcher.WantsPractice());
    WatchOneJump(watcher, 0, 0.02f);
    ASSERT_TRUE(watcher.Learnt());
    EXPECT_FALSE(watcher.WantsPractice());
    EXPECT_FALSE(watcher.Watching()) << "the jump is over once she stands again";
    struct Case {
        float dy;
        float rising, falling;  // the exact times of the arc
    };
    for (const Case c : {Case{0.5f, 0.044f, 0.756f}, Case{1.2f, 0.117f, 0.683f}, Case{2.2f, 0.285f, 0.515f}}) {
        SCOPED_TRACE(c.dy);
        EXPECT_NEAR(watcher.TimeToRise(c.dy), c.rising, 0.03f);
        EXPECT_NEAR(watcher.TimeToFallTo(c.dy), c.falling, 0.03f);
    }
    // Above the top: the top is as high as she gets.
    EXPECT_NEAR(watcher.TimeToRise(5), 0.4f, 0.03f);
}

TEST(JumpWatcher, APressNotTakenTeachesNothingAndIsTriedAgain) {
    JumpWatcher watcher;
    watcher.Pressed(1, 0);
    for (double t = kFrame; t < 0.5; t += kFrame) watcher.Saw(1 + t, 0.01f, false);
    EXPECT_FALSE(watcher.Learnt());
    EXPECT_FALSE(watcher.Watching());
    EXPECT_TRUE(watcher.WantsPractice());
    // Nor does a jump cut short by a teleport taking her.
    watcher.Pressed(2, 0);
    watcher.Saw(2 + kFrame, 0.2f, false);
    watcher.Saw(2 + 2 * kFrame, 0.4f, true);
    EXPECT_FALSE(watcher.Learnt());
}

TEST(JumpWatcher, ALandingHigherUpKeepsTheWholeFallSeenBefore) {
    JumpWatcher watcher;
    WatchOneJump(watcher, 0);
    const float fullFall = watcher.TimeToFallTo(0.3f);
    // Onto a step one higher: the fall below it was never seen in this jump.
    WatchOneJump(watcher, 1.0f);
    EXPECT_FLOAT_EQ(watcher.TimeToFallTo(0.3f), fullFall);
    EXPECT_NEAR(watcher.TimeToRise(1.2f), 0.117f, 0.03f);
}

}  // namespace
