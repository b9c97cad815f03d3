// The backdrop's life: the flask's eye follows her within its radius, the ghost, balloons and trees
// start their animations, and the foreground flyer comes by now and then.
#include <cmath>
#include <string>

#include "effects/BallonAnimationStarter.h"
#include "effects/FirstPlannRandomFlyer.h"
#include "effects/FlaskEyeAnimation.h"
#include "effects/Ghost.h"
#include "effects/SnowDrift.h"
#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

TEST(FlaskEye, ThePupilPointsAtHerButNeverLeavesTheEye) {
    struct Case {
        engine::Vec3 target, pupil;
    };
    const engine::Vec3 eye{1, 1, 50};
    for (Case c : {Case{{1.1f, 1, 0}, {1.1f, 1, 50}},    // close by: right on her
                   Case{{11, 1, 0}, {1.5f, 1, 50}},      // far right: on the rim
                   Case{{1, -9, 0}, {1, 0.5f, 50}},      // far below
                   Case{{4, 5, 0}, {1.3f, 1.4f, 50}},    // 3-4-5: the rim along the diagonal
                   Case{{1, 1, -30}, {1, 1, 50}}}) {     // straight ahead in depth only: centred
        SCOPED_TRACE(c.target.x);
        const engine::Vec3 p = FlaskEyeAnimation::PupilPosition(eye, c.target, 0.5f);
        EXPECT_NEAR(p.x, c.pupil.x, 1e-5f);
        EXPECT_NEAR(p.y, c.pupil.y, 1e-5f);
        EXPECT_FLOAT_EQ(p.z, c.pupil.z);
    }
}

class SceneryTest : public testsupport::GameFixture {
protected:
    float X(const std::string& name) { return Find(name)->GetTransform().Position().x; }
};

TEST_F(SceneryTest, TheEyeOfTheRealBackdropFollowsNiloAsTheLayerScrolls) {
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(, {"id": "bd", "template": "Backdrop"})")));
    Seconds(1.5);
    engine::SceneObject* pupil = Find("Pupil");
    engine::SceneObject* eyeball = Find("Eyeball");
    ASSERT_TRUE(pupil && eyeball);
    const engine::Vec3 p = pupil->GetTransform().Position(), e = eyeball->GetTransform().Position();
    const float r = std::hypot(p.x - e.x, p.y - e.y);
    EXPECT_NEAR(r, 0.16f, 1e-4f) << "she is far from the flask: the pupil sits on the rim";
    // The flask stands left of her start: it looks right.
    EXPECT_GT(p.x, e.x);
}

TEST_F(SceneryTest, GhostBalloonsAndTreesStartTheirAnimationsAtTheirMoments) {
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(, {"id": "bd", "template": "Backdrop"})")));
    Frames(2);
    auto* ghost = Get<Ghost>("Ghost");
    EXPECT_GE(ghost->interval, 10.0f);
    EXPECT_LE(ghost->interval, 25.0f);
    auto* tree = Get<engine::Animator>("Swaying Tree 1");
    auto* inverse = Get<engine::Animator>("Swaying Tree 2");
    Frames(2);
    EXPECT_EQ(tree->CurrentStateName(), "Bend");
    EXPECT_EQ(inverse->CurrentStateName(), "BendInverse");
    auto* balloon = Get<BallonAnimationStarter>("Balloon 1");
    EXPECT_GE(balloon->startDelay, 0.0f);
    EXPECT_LE(balloon->startDelay, 1.0f);
    EXPECT_EQ(Get<engine::Animator>("Balloon 1")->CurrentStateName(), "Wait");
    Seconds(1.5);
    EXPECT_EQ(Get<engine::Animator>("Balloon 1")->CurrentStateName(), "Drift");
    // About 1.6 s have passed since the ghost drew its wait; its fluctuation lasts 1.5 s.
    Seconds(ghost->interval - 1.6 + 0.3);
    EXPECT_EQ(Get<engine::Animator>("Ghost")->CurrentStateName(), "Fluctuate");
}

// Its moment coming while it already wavers, the ghost does not queue a second fluctuation: it
// settles after the one under way and stays still.
TEST_F(SceneryTest, TheGhostDoesNotStartItsFluctuationAgainWhileInIt) {
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(, {"id": "bd", "template": "Backdrop"})")));
    Frames(2);
    auto* ghost = Get<Ghost>("Ghost");
    auto* animator = Get<engine::Animator>("Ghost");
    animator->SetTrigger(ghost->startAnimatonVar);
    Frames(2);
    ASSERT_EQ(animator->CurrentStateName(), "Fluctuate");
    ghost->Animate();  // its moment, in the middle of the fluctuation
    Seconds(1.6);      // the fluctuation lasts 1.5 s
    const std::string settled = animator->CurrentStateName();
    EXPECT_NE(settled, "Fluctuate");
    Seconds(1.6);
    EXPECT_EQ(animator->CurrentStateName(), settled) << "no second fluctuation";
}

TEST_F(SceneryTest, TheFlyerWaitsTenToTwentyFiveSecondsThenSweepsPastHerShrinkingAndHidesAgain) {
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(, {"id": "bd", "template": "Backdrop"})")));
    Frames(2);
    auto* flyer = Get<FirstPlannRandomFlyer>("Foreground Flyer");
    auto* picture = Get<engine::SpriteRenderer>("Foreground Flyer");
    const float first = flyer->showInterval;
    EXPECT_GE(first, 10.0f - 0.05f);
    EXPECT_LE(first, 25.0f);
    EXPECT_FALSE(picture->Enabled());
    EXPECT_GT(X("Foreground Flyer"), X("Nilo") + 8) << "hidden past the right edge";
    Seconds(first + 0.2);
    EXPECT_TRUE(picture->Enabled());
    const float scale = Find("Foreground Flyer")->GetTransform().LocalScale().x;
    EXPECT_GT(scale, 2.0f);
    EXPECT_LT(scale, 3.0f);
    Seconds(1.5);  // 25 units a second: it has passed her
    EXPECT_FALSE(picture->Enabled());
    EXPECT_GE(flyer->showInterval, 9.0f);
    EXPECT_FLOAT_EQ(flyer->distnaceX, -1);
}

TEST(SnowDriftStep, FallsAndDriftsLeftAndWrapsWithinOneTile) {
    SnowDrift snow;  // 0.35 down and 0.6 left a second, tiles of 32 x 12
    struct Case {
        engine::Vec2 start;
        float seconds;
        engine::Vec2 want;
    };
    for (Case c : {Case{{0, 0}, 1, {-0.6f, -0.35f}},
                   Case{{-31.7f, -11.9f}, 1, {-0.3f, -0.25f}},  // past both edges: back into the tile
                   Case{{0, 0}, 0, {0, 0}},                              // no time, no drift
                   Case{{-5, -5}, 80, {-21, -9}}}) {  // many tiles on: still within one
        SCOPED_TRACE(c.seconds);
        const engine::Vec2 p = snow.Wrapped(c.start, c.seconds);
        EXPECT_NEAR(p.x, c.want.x, 1e-3f);
        EXPECT_NEAR(p.y, c.want.y, 1e-3f);
        EXPECT_LE(p.x, 0);
        EXPECT_GT(p.x, -32);
        EXPECT_LE(p.y, 0);
        EXPECT_GT(p.y, -12);
    }
}

TEST_F(SceneryTest, TheDawnsSnowFallsInGameTimeAndStandsStillWhileTheGameIsPaused) {
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(, {"id": "bd", "template": "BackdropFrozenDawn"})")));
    Frames(2);
    auto y = [&] { return Find("Snowfall")->GetTransform().Position().y; };
    const float start = y();
    Seconds(2);
    EXPECT_NEAR(y(), start - 0.7f, 0.05f);
    engine->SetTimeScale(0);
    const float paused = y();
    Seconds(2);
    EXPECT_FLOAT_EQ(y(), paused);
}

}  // namespace
