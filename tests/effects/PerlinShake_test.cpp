// The camera shake: its strength curve, the requests and their priority, the restore at the end,
// and that it follows game time.
#include "effects/PerlinShake.h"

#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Checks the strength curve on a bare component first, then drives the shake inside a running
// scene. There a test raises one of the request flags, a later frame takes the request and clears
// the flag, and the test compares transforms and LastStrength frame by frame with the resting
// pose. At most one request is taken per frame, so the number of frames stepped between raising a
// flag and checking matters.
TEST(PerlinShakeStrength, TheDefaultCurveStartsFullIsAThirdAtNinetyPercentAndEndsAtZero) {
    PerlinShake shake;
    shake.magnitude = 2;
    struct Point {
        float t, strength;
    };
    // Strength is magnitude times the curve's value: at 0.9 that is 2 x 0.33 = 0.66. Past the end,
    // at 1.5, it stays at 0.
    for (Point p : {Point{0, 2}, Point{0.9f, 0.66f}, Point{1, 0}, Point{1.5f, 0}}) {
        SCOPED_TRACE(p.t);
        EXPECT_NEAR(shake.StrengthAt(p.t), p.strength, 1e-4);
    }
    float last = shake.StrengthAt(0);
    for (float t = 0.05f; t <= 1.0f; t += 0.05f) {
        EXPECT_LE(shake.StrengthAt(t), last + 1e-5f) << "at " << t;  // it only fades
        last = shake.StrengthAt(t);
    }
    // At 0.95 the default curve gives no more than 0.66, so reading 2 shows that the emptied curve
    // is the one in use.
    shake.damper = {};
    EXPECT_FLOAT_EQ(shake.StrengthAt(0.95f), 2);  // no curve: full strength throughout
}

class PerlinShakeTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        // The object rests at (1, 2), turned by 10, and the camera at z -10. None of these is the
        // origin, so a reset to zero can't pass for a return to the start.
        ASSERT_TRUE(Load(R"({"objects": [
          {"id": "cam", "name": "Level Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"id": "o", "name": "Shaken", "position": [1, 2], "rotation": 10,
           "components": [{"type": "PerlinShake", "duration": 0.5, "magnitude": 0.4}]}]})"));
        shake = Get<PerlinShake>("Shaken");
        o = Find("Shaken");
    }
    PerlinShake* shake = nullptr;
    engine::SceneObject* o = nullptr;
};

TEST_F(PerlinShakeTest, APositionShakeStaysWithinHalfItsStrengthAndPutsTheObjectBack) {
    shake->testPosition = true;
    float moved = 0, apart = 0, lastStrength = 1e9f;
    // The shake lasts 0.5 s: at 60 frames a second it still runs after 29 frames (0.48 s) and is
    // over after the 3 further ones below (0.53 s).
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        ASSERT_TRUE(shake->IsShaking()) << "frame " << i;
        const engine::Vec3 p = o->GetTransform().LocalPosition();
        const float s = shake->LastStrength();
        // The swing is centred on the resting place, so a strength of 0.4 allows at most 0.2 to
        // either side, x between 0.8 and 1.2.
        EXPECT_LE(std::abs(p.x - 1), s / 2 + 1e-5f);
        EXPECT_LE(std::abs(p.y - 2), s / 2 + 1e-5f);
        EXPECT_LE(s, lastStrength + 1e-5f);
        lastStrength = s;
        moved = std::max(moved, std::abs(p.x - 1) + std::abs(p.y - 2));
        apart = std::max(apart, std::abs((p.x - 1) - (p.y - 2)));
    }
    EXPECT_GT(moved, 0.01f);
    EXPECT_GT(apart, 0.01f) << "the two axes follow noise of their own, not one diagonal";
    Frames(3);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(o->GetTransform().LocalPosition(), (engine::Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(o->GetTransform().LocalRotation(), 10);
}

TEST_F(PerlinShakeTest, TwoRequestsInOneFrameRunOneAfterTheOther) {
    shake->testPosition = true;
    shake->testRotation = true;
    Frames(1);
    EXPECT_FALSE(shake->testPosition);
    EXPECT_TRUE(shake->testRotation);  // left for the next frame
    EXPECT_FLOAT_EQ(o->GetTransform().LocalRotation(), 10);
    Frames(1);
    EXPECT_FALSE(shake->testRotation);
    // Read after the frame that took the rotation request, because that is when the position shake
    // stops and the object keeps its last offset.
    const engine::Vec3 leftAt = o->GetTransform().LocalPosition();
    Frames(5);
    // The stopped position shake is not put back; the rotation shake turns the object.
    EXPECT_EQ(o->GetTransform().LocalPosition(), leftAt);
    EXPECT_NE(o->GetTransform().LocalRotation(), 10);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalRotation(), 10);
}

TEST_F(PerlinShakeTest, AFrozenGameFreezesTheShake) {
    shake->testPosition = true;
    Frames(3);
    // Three frames in, the shake is under way. The 60 frozen frames would be about a second of
    // real time, twice its duration, so a shake on real time would have ended.
    engine->SetTimeScale(0);
    const engine::Vec3 at = o->GetTransform().LocalPosition();
    Frames(60);
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_EQ(o->GetTransform().LocalPosition(), at);
    engine->SetTimeScale(1);
    Seconds(0.6);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (engine::Vec3{1, 2, 0}));
}

TEST_F(PerlinShakeTest, AProjectionShakeSlidesTheMainCameraAndReturnsIt) {
    engine::SceneObject* cam = Find("Level Camera");
    shake->testProjection = true;
    float moved = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const engine::Vec3 p = cam->GetTransform().LocalPosition();
        moved = std::max(moved, std::abs(p.x) + std::abs(p.y));
        // The slide is in x and y only; the camera's depth must not change.
        EXPECT_FLOAT_EQ(p.z, -10);
    }
    EXPECT_GT(moved, 0.01f);
    EXPECT_EQ(o->GetTransform().LocalPosition(), (engine::Vec3{1, 2, 0}));  // the object itself stays
    Seconds(0.5);
    EXPECT_EQ(cam->GetTransform().LocalPosition(), (engine::Vec3{0, 0, -10}));
}

TEST_F(PerlinShakeTest, AProjectionShakeStartedDuringAnotherStillBringsTheCameraHome) {
    engine::SceneObject* cam = Find("Level Camera");
    shake->testProjection = true;
    // Waits for a frame in which the camera really is off its place, as noise may give no offset
    // at first. The limit of 25 frames, about 0.42 s, ends before the 0.5 s shake does.
    for (int i = 0; i < 25 && cam->GetTransform().LocalPosition() == engine::Vec3{0, 0, -10}; ++i) Frames(1);
    ASSERT_NE(cam->GetTransform().LocalPosition(), (engine::Vec3{0, 0, -10})) << "slid by the first shake";
    // If the second shake took the camera's present place for its resting place, it would return
    // it there, and the offset would remain for good.
    shake->testProjection = true;  // a second one while the camera stands aside
    Frames(2);
    Seconds(0.6);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(cam->GetTransform().LocalPosition(), (engine::Vec3{0, 0, -10}));
}

TEST_F(PerlinShakeTest, ARunningShakeFadesAlongTheCurveToItsEnd) {
    // Near its end the default curve has let a shake down to a fraction of its swing; read at half
    // its time it would still be near full strength.
    shake->testPosition = true;
    Frames(1);
    ASSERT_TRUE(shake->IsShaking());
    const float full = shake->LastStrength();
    // One frame is about a thirtieth of the way along the curve, so the strength should still be
    // above 0.38 of the 0.4.
    EXPECT_GT(full, 0.95f * shake->magnitude);
    while (shake->IsShaking()) {
        const float before = shake->LastStrength();
        Frames(1);
        // LastStrength is compared only between shaken frames; once the shake is over it still
        // holds the value of the last one, which the final check reads.
        if (!shake->IsShaking()) break;
        EXPECT_LE(shake->LastStrength(), before + 1e-5f);
    }
    // The default curve is still at 0.33 at ninety percent, so a value under 0.15 is reached only
    // in the last tenth.
    EXPECT_LT(shake->LastStrength(), 0.15f * full) << "the last shaken frame is nearly still";
}

TEST_F(PerlinShakeTest, ADamperCurveFromASceneAndABadOneNamed) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "o", "name": "Shaken", "components": [
        {"type": "PerlinShake", "magnitude": 1, "damper": [[0, 0.5], [1, 0.5]]}]}]})"));
    // Keys are time and value pairs. Both hold 0.5, so any moment between them gives 0.5 x
    // magnitude 1.
    EXPECT_FLOAT_EQ(Get<PerlinShake>("Shaken")->StrengthAt(0.3f), 0.5f);
    std::string error;
    // The key times run backwards, from 0.5 to 0.2. The scene is built directly because this call
    // hands back the error text, which must name both the file and the field.
    auto scene = engine::BuildSceneFromText(engine->Assets(), "Bad.json", R"({"objects": [{"id": "o", "name": "S",
        "components": [{"type": "PerlinShake", "damper": [[0.5, 1], [0.2, 0]]}]}]})", error);
    EXPECT_FALSE(scene);
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("damper"), std::string::npos) << error;
}

TEST_F(PerlinShakeTest, RequestsOfAllThreeKindsRunPositionThenRotationThenProjection) {
    shake->testPosition = shake->testRotation = shake->testProjection = true;
    Frames(1);
    EXPECT_FALSE(shake->testPosition);
    EXPECT_TRUE(shake->testRotation);
    EXPECT_TRUE(shake->testProjection);
    Frames(1);
    EXPECT_FALSE(shake->testRotation);
    EXPECT_TRUE(shake->testProjection) << "rotation comes before projection";
    Frames(1);
    EXPECT_FALSE(shake->testProjection);
}

}  // namespace
