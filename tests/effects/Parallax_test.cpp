// The backdrop's layers: depth scales, speed tied to the level speed, standing still while the
// world is idle, and the copy of each layer moving with it.
#include "effects/Parallax.h"

#include <cmath>
#include <string>

#include "effects/BackgrReturner.h"
#include "effects/ParallaxSpeedSetter.h"
#include "level/LevelManager.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Follows the backdrop's speed from the level down to the layers. The level manager's speed
// reaches Parallax through ParallaxSpeedSetter, which multiplies it by -0.3, and each layer then
// moves by that speed times its depth scale on every physics step. The depth scale is tried on its
// own first, then two layers in a level, and last a backdrop with no level manager, which uses the
// speed written in its scene.
TEST(ParallaxDepth, NearerLayersMoveFaster) {
    struct Case {
        float z, scale;
    };
    // The scale is 100 / z: 100 / 25 = 4 and 100 / 200 = 0.5. A depth of zero or less gives 0, so
    // such a layer does not move.
    for (Case c : {Case{50, 2}, Case{100, 1}, Case{25, 4}, Case{200, 0.5f}, Case{0, 0}, Case{-5, 0}}) {
        SCOPED_TRACE(c.z);
        EXPECT_FLOAT_EQ(Parallax::DepthScale(c.z), c.scale);
    }
}

// Two layers of the real backdrop kind (a sprite that wraps) in a level.
const char* kLayers = R"(,
  {"id": "bd", "name": "Backdrop", "components": [{"type": "Parallax", "backgrounds": ["far", "near"]},
                                                 {"type": "ParallaxSpeedSetter", "parallax": "bd"}]},
  {"id": "far", "name": "Far", "parent": "bd", "position": [0, 1, 100],
   "components": [{"type": "SpriteRenderer", "sprite": "look_far_hills"}, {"type": "BackgrReturner"}]},
  {"id": "near", "name": "Near", "parent": "bd", "position": [0, -4, 50],
   "components": [{"type": "SpriteRenderer", "sprite": "look_near_grass"}, {"type": "BackgrReturner"}]})";

class ParallaxTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(testsupport::LevelScene(kLayers)));
        // Read after the load, because the level manager comes with the loaded scene.
        lm = LevelManager::singleton;
        parallax = Get<Parallax>("Backdrop");
        far = Find("Far");
        near = Find("Near");
    }
    // Layers move per physics step, not per drawn frame, so distances are measured against this
    // count.
    long long Steps() const { return engine->GetClock().physicsStepCount; }
    float X(engine::SceneObject* o) const { return o->GetTransform().Position().x; }
    engine::SceneObject* CopyOf(engine::SceneObject* o) const {
        return o->GetComponent<BackgrReturner>()->secondSpriteGO.Get();
    }
    LevelManager* lm = nullptr;
    Parallax* parallax = nullptr;
    engine::SceneObject* far = nullptr;
    engine::SceneObject* near = nullptr;
};

TEST_F(ParallaxTest, LayersWaitForTheRunThenMoveByDepthAtAFractionOfTheLevelSpeed) {
    Frames(2);
    ASSERT_EQ(parallax->parallaxScales, (std::vector<float>{1, 2}));
    // The level runs at 2.5 here, which gives -0.75.
    EXPECT_FLOAT_EQ(parallax->speed, -0.3f * 2.5f);
    Seconds(0.4);
    ASSERT_TRUE(lm->IsWorldIdle());
    EXPECT_FLOAT_EQ(X(far), 0);  // the world is idle before the run starts
    EXPECT_FLOAT_EQ(X(near), 0);

    Seconds(0.2);
    ASSERT_FALSE(lm->IsWorldIdle());
    // Taken once the run is under way, since the layers may already have moved a little.
    const float farAt = X(far), nearAt = X(near), farCopyAt = X(CopyOf(far));
    const long long before = Steps();
    Seconds(1);
    const float steps = static_cast<float>(Steps() - before);
    // Units moved in one physics step of 0.02 s at depth scale 1: -0.015. Over 50 steps the far
    // layer moves -0.75 and the near one -1.5.
    const float perStep = -0.75f * 0.02f;
    EXPECT_NEAR(X(far) - farAt, steps * perStep, 1e-4);
    EXPECT_NEAR(X(near) - nearAt, steps * perStep * 2, 1e-4);
    EXPECT_NEAR(X(CopyOf(far)) - farCopyAt, steps * perStep, 1e-4);  // the copy keeps its distance
    EXPECT_FLOAT_EQ(far->GetTransform().Position().y, 1);
}

TEST_F(ParallaxTest, ALevelSpeedChangeReachesTheBackdropAndADisabledSetterNoLonger) {
    Frames(2);
    lm->SetLevelSpeed(5);
    EXPECT_FLOAT_EQ(parallax->speed, -1.5f);
    auto* setter = Get<ParallaxSpeedSetter>("Backdrop");
    setter->SetEnabled(false);
    lm->SetLevelSpeed(1);
    // The level now runs at 1, but the backdrop keeps the last speed it was given.
    EXPECT_FLOAT_EQ(parallax->speed, -1.5f);
    setter->SetEnabled(true);  // back on, it catches up with the speed it missed
    EXPECT_FLOAT_EQ(parallax->speed, -0.3f);
    lm->SetLevelSpeed(2);
    EXPECT_FLOAT_EQ(parallax->speed, -0.6f);
}

TEST_F(ParallaxTest, PausingStopsTheLayersAndUnpausingLetsThemGoOn) {
    Seconds(0.6);
    ASSERT_FALSE(lm->IsWorldIdle());
    lm->SetPauseState(true);
    // Read after the pause is set, so that no step can slip in between.
    const float at = X(near);
    Frames(30);
    EXPECT_FLOAT_EQ(X(near), at);
    lm->SetPauseState(false);
    Frames(30);
    EXPECT_LT(X(near), at);
}

using ParallaxWithoutLevel = testsupport::GameFixture;

TEST_F(ParallaxWithoutLevel, AMenuBackdropDriftsWithoutALevelManager) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"id": "bd", "name": "Backdrop", "components": [{"type": "Parallax", "backgrounds": ["far"], "speed": -1}]},
      {"id": "far", "name": "Far", "parent": "bd", "position": [0, 0, 100]}]})"));
    Seconds(1);
    // Speed -1 at depth 100 covers about one unit in a second; the margin allows for a few steps.
    EXPECT_LT(Find("Far")->GetTransform().Position().x, -0.9f);
}

}  // namespace
