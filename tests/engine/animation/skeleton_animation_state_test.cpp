/*
 * Poses a four-bone skeleton from named animations and checks the local and world transforms that
 * result. Each test starts animations on a layer, steps time with Update, and reads bones by index
 * from LocalPose or WorldPose. Poses are built up in order: the rest pose, plus the animation's
 * offsets, blended by fade weight within a layer, then overridden by higher layers.
 */
#include "engine/animation/skeleton_animation_state.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"

namespace engine {
namespace {

// A body with an arm (pointing right, 1 unit out) and a leg; each animation holds one pose.
constexpr const char* kSkeleton = R"({
  "bones": [
    {"name": "body", "position": [0, 1]},
    {"name": "arm", "parent": "body", "position": [0.5, 0], "length": 1,
     "shapes": [{"kind": "rect", "size": [1, 0.2], "offset": [0.5, 0], "fill": "#ff8800"}]},
    {"name": "hand", "parent": "arm", "position": [1, 0]},
    {"name": "leg", "parent": "body", "position": [0, -0.5], "rotation": -90}
  ],
  "animations": {
    "Down": {"duration": 1, "fadeIn": 0.2, "bones": {"arm": {"rotation": 0}, "leg": {"rotation": 0}}},
    "Up": {"duration": 1, "fadeIn": 0.2, "bones": {"arm": {"rotation": 90}, "leg": {"rotation": 30}}},
    "Hop": {"duration": 0.5, "loop": false, "fadeIn": 0, "playCount": 1,
            "bones": {"body": {"y": [[0, 0], [0.5, 1]]}}},
    "Wave": {"duration": 1, "fadeIn": 0, "bones": {"arm": {"rotation": -45}}}
  },
  "defaultAnimation": "Down"
})";

class SkeletonAnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        skeleton = ParseSkeleton(kSkeleton, "test.skeleton.json", error);
        ASSERT_TRUE(skeleton) << error;
        // The new state already runs the skeleton's default animation, so tests meet "Down" on
        // layer 0 without starting it.
        state = std::make_unique<SkeletonAnimationState>(skeleton);
        // One index serves skeleton->bones, LocalPose and WorldPose alike, so a single lookup by
        // name per bone is enough.
        arm = state->FindBone("arm");
        hand = state->FindBone("hand");
        leg = state->FindBone("leg");
        body = state->FindBone("body");
    }
    std::shared_ptr<const SkeletonDefinition> skeleton;
    std::unique_ptr<SkeletonAnimationState> state;
    int arm = -1, hand = -1, leg = -1, body = -1;
};

TEST_F(SkeletonAnimationStateTest, ShapesBecomeTheBoneArt) {
    ASSERT_TRUE(skeleton->bones[arm].art);
    EXPECT_FALSE(skeleton->bones[arm].art->mesh.Empty());
    // A bone without shapes has no art, so code that draws bones has to test the pointer before
    // reading a mesh from it.
    EXPECT_FALSE(skeleton->bones[body].art);
}

// The body stands at (0, 1) and the arm's offset puts the shoulder at (0.5, 1). Turned by 90
// degrees, the arm's 1 unit points up and the hand lands at (0.5, 2). The leg is -90 + 30 = -60.
TEST_F(SkeletonAnimationStateTest, WorldPoseComposesTheParents) {
    state->SetAnimation(0, "Up", true);
    state->Update(1);  // fully faded in
    const auto& world = state->WorldPose();
    // The arm turned 90 degrees: the hand, 1 unit along it, sits straight above the shoulder.
    EXPECT_NEAR(world[hand].position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(world[hand].position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(world[hand].rotation, 90, 1e-4f);
    EXPECT_NEAR(state->WorldPose()[leg].rotation, -60, 1e-4f) << "animation rotation adds to the rest pose";
}

TEST_F(SkeletonAnimationStateTest, CrossFadeIsHalfwayAtHalfTheFadeTime) {
    // Half a second outlasts Down's own 0.2 s fade, so the cross-fade below starts from a settled
    // pose.
    state->Update(0.5f);
    ASSERT_EQ(state->CurrentAnimation(0), "Down");
    ASSERT_TRUE(state->SetAnimation(0, "Up", true));
    EXPECT_NEAR(state->LocalPose()[arm].rotation, 0, 1e-4f);
    // 0.1 s of a 0.2 s fade is weight 0.5: the arm is halfway from 0 to 90, and the leg has half
    // of Up's 30 on top of its -90 rest.
    state->Update(0.1f);
    EXPECT_NEAR(state->LocalPose()[arm].rotation, 45, 1e-3f);
    EXPECT_NEAR(state->LocalPose()[leg].rotation, -90 + 15, 1e-3f);
    state->Update(0.1f);
    EXPECT_NEAR(state->LocalPose()[arm].rotation, 90, 1e-3f);
}

TEST_F(SkeletonAnimationStateTest, InterruptedFadeStartsFromThePoseShown) {
    state->SetAnimation(0, "Up", true);
    state->Update(0.1f);  // arm at 45
    state->SetAnimation(0, "Down", true);
    EXPECT_NEAR(state->LocalPose()[arm].rotation, 45, 1e-3f) << "no jump when a fade is interrupted";
    // The interrupted fade runs on beneath the new one: Up is fully in (90) when Down is half in.
    state->Update(0.1f);
    EXPECT_NEAR(state->LocalPose()[arm].rotation, 45, 1e-3f);
    // Down now has its full weight, so whatever Up still plays beneath it no longer shows.
    state->Update(0.1f);
    EXPECT_NEAR(state->LocalPose()[arm].rotation, 0, 1e-3f);
}

TEST_F(SkeletonAnimationStateTest, TracksTheAnimationStartedLast) {
    EXPECT_EQ(state->LastAnimationName(), "Down");
    state->SetAnimation(1, "Wave", true);
    EXPECT_EQ(state->LastAnimationName(), "Wave");
    // This start leaves layer 1 on "Wave", so the last name follows the order of starts across
    // layers, not the highest layer.
    state->FadeIn("Up");
    EXPECT_EQ(state->LastAnimationName(), "Up");
    EXPECT_EQ(state->CurrentAnimation(1), "Wave");
    EXPECT_FALSE(state->SetAnimation(0, "Fly", true));
    EXPECT_EQ(state->LastAnimationName(), "Up");
}

TEST_F(SkeletonAnimationStateTest, UpperLayerOverridesOnlyItsBones) {
    state->SetAnimation(0, "Up", true);
    state->SetAnimation(1, "Wave", true);
    state->Update(1);
    EXPECT_NEAR(state->LocalPose()[arm].rotation, -45, 1e-4f);
    EXPECT_NEAR(state->LocalPose()[leg].rotation, -60, 1e-4f) << "the base layer still moves the leg";
    state->ClearLayer(1, 0.5f);
    // Half of the 0.5 s clear time leaves the layer at half weight: (-45 + 90) / 2 = 22.5. When
    // the weight reaches 0 the layer also gives up its animation name.
    state->Update(0.25f);
    EXPECT_NEAR(state->LocalPose()[arm].rotation, 22.5f, 1e-3f);
    state->Update(0.25f);
    EXPECT_NEAR(state->LocalPose()[arm].rotation, 90, 1e-3f);
    EXPECT_EQ(state->CurrentAnimation(1), "");
}

TEST_F(SkeletonAnimationStateTest, OneShotHoldsItsLastFrameAndReportsCompletion) {
    state->FadeIn("Hop");
    // Hop lifts the body from 0 to 1 over 0.5 s on top of its rest height of 1, so 0.25 s gives
    // 1.5.
    state->Update(0.25f);
    EXPECT_NEAR(state->LocalPose()[body].position.y, 1.5f, 1e-4f);
    EXPECT_FALSE(state->IsComplete());
    state->Update(0.5f);
    EXPECT_TRUE(state->IsComplete());
    EXPECT_NEAR(state->LocalPose()[body].position.y, 2.0f, 1e-4f);
}

TEST_F(SkeletonAnimationStateTest, SetAnimationLoopsOrPlaysOnce) {
    // The loop argument wins over the definition, which says no loop and one play. 0.75 s then
    // wraps to 0.25 s, and a looping animation does not count as complete.
    state->SetAnimation(0, "Hop", true);
    state->Update(0.75f);
    EXPECT_FALSE(state->IsComplete());
    EXPECT_NEAR(state->LocalPose()[body].position.y, 1.5f, 1e-4f) << "wrapped into its second pass";
    state->SetAnimation(0, "Hop", false);
    state->Update(0.75f);
    EXPECT_TRUE(state->IsComplete());
}

TEST_F(SkeletonAnimationStateTest, TimeScaleSetsThePlaybackSpeed) {
    state->SetTimeScale(2);
    state->FadeIn("Hop");
    // At scale 2, 0.125 s of real time is 0.25 s of animation.
    state->Update(0.125f);
    EXPECT_NEAR(state->LocalPose()[body].position.y, 1.5f, 1e-4f);
    // A scale of zero freezes the animation where it is, however long the next update.
    state->SetTimeScale(0);
    state->Update(10);
    EXPECT_NEAR(state->LocalPose()[body].position.y, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(state->AnimationTime(), 0.25f);
}

}  // namespace
}  // namespace engine
