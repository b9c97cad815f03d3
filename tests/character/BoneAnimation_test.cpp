// Which of the six animations the driver fades in, on the real heroine skeleton.
#include "character/BoneAnimation.h"

#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Sets flags and speeds on the animation driver and checks which animation it starts and which
// events it raises. SetUp puts the driver and a skeleton player on one object and hangs counters
// on the driver's events. Most tests then call SetBool or SetFloat and read Last() with no frame
// between, so the choice must be made before the setter returns. Flags stay as set, so the order
// of calls matters. The dust test runs separately, in a whole level.
class BoneAnimationTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(R"({"objects": [{"id": "art", "name": "Art",
            "components": [{"type": "SkeletonAnimation", "skeleton": "nilo"}, {"type": "BoneAnimation"}]}]})"));
        Frames(1);
        anim = Get<BoneAnimation>("Art");
        player = Get<engine::SkeletonAnimation>("Art");
        ASSERT_NE(player->State(), nullptr) << "the heroine's skeleton must load";
        // Hooked up after the first frame, so events raised while the object starts are not
        // counted.
        anim->OnJumped.Add(this, 1, [this] { ++jumped; });
        anim->OnLanded.Add(this, 1, [this] { ++landed; });
        anim->OnSlipped.Add(this, 1, [this] { ++slipped; });
    }
    const std::string& Last() { return player->LastAnimationName(); }
    // Puts her on the ground, which also raises one landing; later counts include it.
    void Run() {
        anim->SetBool("Ground", true);
        ASSERT_EQ(Last(), "Run");
    }
    BoneAnimation* anim = nullptr;
    engine::SkeletonAnimation* player = nullptr;
    int jumped = 0, landed = 0, slipped = 0;
};

TEST_F(BoneAnimationTest, RunningOffAnEdgeFallsOnlyBelowTheThreshold) {
    Run();
    EXPECT_EQ(landed, 1);
    // -0.3 keeps Run and -0.5 gives Fall, so the limit off an edge lies between them.
    anim->SetFloat("vSpeed", -0.3f);
    anim->SetBool("Ground", false);
    EXPECT_EQ(Last(), "Run");
    anim->SetFloat("vSpeed", -0.5f);
    EXPECT_EQ(Last(), "Fall");
}

TEST_F(BoneAnimationTest, JumpStartsOnRisingAndTurnsToFallPastTheTop) {
    Run();
    anim->SetBool("Ground", false);
    anim->SetFloat("vSpeed", 5);
    EXPECT_EQ(Last(), "Jump");
    EXPECT_EQ(jumped, 1);
    anim->SetFloat("vSpeed", -0.1f);
    EXPECT_EQ(Last(), "Jump");
    // After a jump the limit is nearer zero: -0.25 already falls, while -0.3 still runs in the
    // test above.
    anim->SetFloat("vSpeed", -0.25f);
    EXPECT_EQ(Last(), "Fall");
    anim->SetBool("Ground", true);
    EXPECT_EQ(Last(), "Run");
    EXPECT_EQ(landed, 2);
}

TEST_F(BoneAnimationTest, IdleWorldShowsIdleNotRunAndNoLanding) {
    // Set before Ground: with isIdle still false, Ground would start Run and count a landing.
    anim->SetBool("isIdle", true);
    anim->SetBool("Ground", true);
    EXPECT_EQ(Last(), "Idle");
    EXPECT_EQ(landed, 0);
}

TEST_F(BoneAnimationTest, SlipStartsOnceAndGlueAndForcedFallTakeOver) {
    Run();
    anim->SetBool("Slip", true);
    anim->SetBool("Slip", true);
    anim->SetFloat("vSpeed", 0);
    EXPECT_EQ(Last(), "Slip");
    EXPECT_EQ(slipped, 1);
    anim->SetBool("Slip", false);
    anim->SetBool("Glue", true);
    EXPECT_EQ(Last(), "Glue");
    // Standing glued, the glue pose wins over a forced fall (it is decided later in the update).
    anim->SetBool("Fall", true);
    EXPECT_EQ(Last(), "Glue");
    // Ground is still true from Run() and Fall is still set, so without Glue the forced fall wins
    // over running.
    anim->SetBool("Glue", false);
    EXPECT_EQ(Last(), "Fall");
}

using DustTest = testsupport::GameFixture;

TEST_F(DustTest, APuffRisesWhereTheGroundIsUnderHerFeetAndNowhereInTheAir) {
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(,
      {"id": "dust", "name": "Dust", "position": [50, 50],
       "components": [{"type": "DustAnimation", "leftLegAnimator": "left", "rightLegAnimator": "right", "nilo": "nilo",
                       "isJump": false, "layers": ["Ground"], "offset": [0.3, -0.4, 0]}]},
      {"id": "left", "name": "Left", "parent": "dust", "components": [{"type": "Animator", "controller": "dust_puff"}]},
      {"id": "right", "name": "Right", "parent": "dust", "components": [{"type": "Animator", "controller": "dust_puff"}]})")));
    Seconds(0.3);  // she stands on the floor, whose top is at 0
    auto* dust = Get<DustAnimation>("Dust");
    auto* left = Get<engine::Animator>("Left");
    dust->EmitPuffs();
    Frames(1);
    // The hit is at (0, 0), so the offset gives (0.3, -0.4); the start at (50, 50) proves that the
    // dust moved.
    const engine::Vec3 at = dust->GetTransform().Position();
    EXPECT_NEAR(at.x, 0.3f, 1e-3) << "at the ray's hit under her feet, moved by the landing offset";
    EXPECT_NEAR(at.y, -0.4f, 1e-3);
    EXPECT_EQ(left->CurrentStateName(), "Puff");

    // High above the floor the ray finds nothing: no puff, and the dust stays where it was.
    Frames(60);
    // The first puff must be over, or a leftover one would spoil the last check.
    ASSERT_EQ(left->CurrentStateName(), "Hidden");
    Find("Nilo")->GetTransform().SetPosition({0, 20, 0});
    Frames(1);
    dust->EmitPuffs();
    Frames(1);
    EXPECT_NEAR(dust->GetTransform().Position().y, -0.4f, 1e-3);
    EXPECT_EQ(left->CurrentStateName(), "Hidden");
}

}  // namespace
