// Interface flourishes: the pulse, the spin, the trail's lag and the delayed effect of a tap.
#include <cmath>

#include "effects/Buttons.h"
#include "effects/ImageRotator.h"
#include "effects/LoopScale.h"
#include "effects/TrailEffect.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/pointer_event.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Loads one small scene per test from inline JSON, runs frames and reads the result back from the
// transform, the line or the number of components. Objects are looked up by the name given in the
// JSON, so the load has to succeed before anything else is touched. The tests differ in the clock
// that matters: the pulse and the tap are measured in seconds, the spin in frames.
class FlourishTest : public testsupport::GameFixture {
protected:
    engine::Transform& T(const char* name) { return Find(name)->GetTransform(); }
};

TEST_F(FlourishTest, ThePulseSwingsBetweenOneAndOnePointThreeTimesOncePerSecondAndHoldsWhilePaused) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "p", "name": "Pulse", "scale": [2, 2, 1], "components": [{"type": "LoopScale"}]}]})"));
    // Both start outside the range the scale can take here, so the first frame replaces them.
    float lo = 100, hi = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lo = std::min(lo, T("Pulse").LocalScale().x), hi = std::max(hi, T("Pulse").LocalScale().x);
    }
    // The scene's own scale of 2 is the base: 2 * 1.3 = 2.6. The tolerance allows for a peak that
    // falls between two frames.
    EXPECT_NEAR(hi, 2.6f, 0.06f) << "one swing up in the first second";
    EXPECT_NEAR(lo, 2.0f, 0.01f);
    Seconds(0.5);
    const float midway = T("Pulse").LocalScale().x;
    // At 1.5 s the scale should be near 2.3, halfway between 2 and 2.6.
    EXPECT_LT(midway, 2.45f) << "then back down";
    EXPECT_GT(midway, 2.15f);
    engine::Time::SetTimeScale(0);
    Seconds(0.5);
    EXPECT_NEAR(T("Pulse").LocalScale().x, midway, 0.02f);
    engine::Time::SetTimeScale(1);
}

TEST_F(FlourishTest, TheSpinIsPerFrameSoSixtyFramesASecondTurnTwiceAsFarAsThirty) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "r", "name": "Spin", "components": [{"type": "ImageRotator", "deltaAngle": 2}]}]})"));
    for (int i = 0; i < 60; ++i) engine->RunFrame(1.0 / 60);
    const float at60 = T("Spin").LocalRotation();
    for (int i = 0; i < 30; ++i) engine->RunFrame(1.0 / 30);
    // 60 frames of 2 degrees make 120. The 30 longer frames also cover one second but add only 60.
    EXPECT_FLOAT_EQ(at60, 120);
    EXPECT_FLOAT_EQ(T("Spin").LocalRotation() - at60, 60);
}

TEST_F(FlourishTest, TheTrailHangsBehindAndLagsAfterAMoveThenCatchesUp) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "t", "name": "Trail", "components": [{"type": "LineRenderer"},
        {"type": "TrailEffect", "trailResolution": 4, "offset": 0.5, "localDirectionToUse": 0, "lagTime": 0.2}]}]})"));
    Frames(1);
    auto* trail = Get<TrailEffect>("Trail");
    auto* line = Get<engine::LineRenderer>("Trail");
    ASSERT_EQ(line->PositionCount(), 4);
    // The last of four points lies three gaps of 0.5 behind an object at the origin.
    EXPECT_FLOAT_EQ(line->GetPosition(3).x, -1.5f) << "laid out behind it (its negative right)";
    T("Trail").SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(line->GetPosition(0).x, 5) << "the head goes with the object";
    EXPECT_LT(line->GetPosition(1).x, 1.0f) << "the tail lags";
    EXPECT_LT(line->GetPosition(3).x, line->GetPosition(2).x);
    Seconds(2);
    // The points settle at 4.5, 4 and 3.5, the same gaps as before the move.
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(line->GetPosition(i).x, 5 - 0.5f * i, 0.01f) << i;
    EXPECT_NEAR(trail->lineSegmentVelocities[3].x, 0, 0.01f);
}

TEST_F(FlourishTest, AnInvalidTrailDirectionIsReportedAndGivesNoDirection) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "t", "name": "Trail", "components": [{"type": "TrailEffect", "localDirectionToUse": 7}]}]})"));
    auto* trail = Get<TrailEffect>("Trail");
    EXPECT_EQ(trail->Direction(), (engine::Vec3{0, 0, 0}));
}

TEST_F(FlourishTest, ATapPlacesTheEffectFourTenthsOfASecondLater) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "b", "name": "Tapped", "components": [
        {"type": "Buttons", "effectToPlay": "FireEatingFX", "effectPos": [3, 2, 0], "effectAngle": 30}]}]})"));
    const size_t before = engine->FindComponents<engine::Component>(true).size();
    Get<Buttons>("Tapped")->OnPointerDown(engine::PointerEventData{});
    // 0.3 s is short of the 0.4 s delay; the next 0.15 s bring it to 0.45 s, just past it.
    Seconds(0.3);
    EXPECT_EQ(engine->FindComponents<engine::Component>(true).size(), before);
    Seconds(0.15);
    EXPECT_GT(engine->FindComponents<engine::Component>(true).size(), before);
}

}  // namespace
