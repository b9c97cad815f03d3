// The animation components on the real headless engine, with their assets read from a real folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/animation_assets.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// Runs the Animator, ClipPlayer and SkeletonAnimation components inside a whole Engine and checks
// what they leave on transforms, sprites, logs and pixels. The first fixture writes small asset
// files to a temporary folder and points the engine at it; the second uses the default engine
// options. Both clear the shared asset cache before a test body runs, so assets loaded by one test
// do not reach the next. Most tests then set fields, step time by hand with RunFrame and compare
// the result with values worked out from the keys.
class AnimationComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimationAssets::ClearCache();
        // In these keys the first two numbers are time and value, and the last two equal the slope
        // between the keys, so values run in a straight line: rotation goes from 0 to 10 in one
        // second and is 2.5 after a quarter of it. A track without a path moves the animator's own
        // object, one with a path the child of that name. The transitions have no exitTime, so
        // isShaking alone decides the state.
        Write("animation/wobble.json", R"({
          "parameters": {"isShaking": "bool"},
          "states": [{"name": "Still"}, {"name": "Shake", "clip": "Shake"}],
          "transitions": [{"from": "Still", "to": "Shake", "conditions": ["isShaking"]},
                          {"from": "Shake", "to": "Still", "conditions": ["!isShaking"]}],
          "clips": {"Shake": {"length": 1, "loop": true, "tracks": [
            {"path": "body", "property": "position.y", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
            {"path": "body", "property": "tint.a", "keys": [[0, 1, -1, -1], [1, 0, -1, -1]]},
            {"property": "rotation", "keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}]}}})");
        // The slope is 3 / 2 = 1.5, so x = -3 + 1.5 * t. The clip does not ask to loop, which the
        // test of playing backwards needs in order to see it stop.
        Write("animation/follower.clips.json", R"({"clips": {"FoillowerMove": {"length": 2, "tracks": [
            {"property": "position.x", "keys": [[0, -3, 1.5, 1.5], [2, 0, 1.5, 1.5]]}]}}})");
        EngineOptions options;
        // Components name their assets without folder or extension, and the lookup starts here:
        // "wobble" becomes animation/wobble.json below this folder.
        options.assetDir = root.Path();
        engine = std::make_unique<Engine>(options);
    }
    void TearDown() override {
        // The engine and its components go first, while the temporary folder still exists and
        // before the cache they loaded from is emptied.
        engine.reset();
        AnimationAssets::ClearCache();
    }
    void Write(const std::string& rel, const std::string& text) { root.Write(rel, text); }

    testsupport::TempDir root;
    std::unique_ptr<Engine> engine;
};

TEST_F(AnimationComponentsTest, AnimatorRunsOnScaledTimeAndAppliesTheClip) {
    SceneObject& platform = engine->CreateObject("Platform");
    SceneObject& body = engine->CreateObject("body", &platform.GetTransform());
    auto* sprite = body.AddComponent<SpriteRenderer>();
    auto* animator = platform.AddComponent<Animator>();
    animator->controller = "wobble";

    // Set before the first frame, so the value has to be in place when the transitions are first
    // tested.
    animator->SetBool("isShaking", true);
    engine->RunFrame(0.25);  // enters Shake at the end of this update
    EXPECT_TRUE(animator->IsInState(0, "Shake"));
    // The first frame only took the transition, so clip time starts counting here: 0.25 s gives y
    // 0.25, alpha 1 - 0.25 = 0.75 and rotation 2.5.
    engine->RunFrame(0.25);
    EXPECT_NEAR(body.GetTransform().LocalPosition().y, 0.25f, 1e-5f);
    EXPECT_NEAR(sprite->color.a, 0.75f, 1e-5f);
    EXPECT_NEAR(platform.GetTransform().LocalRotation(), 2.5f, 1e-4f);

    engine->SetTimeScale(0);
    engine->RunFrame(0.25);
    EXPECT_NEAR(body.GetTransform().LocalPosition().y, 0.25f, 1e-5f) << "paused game time holds the animation";
    engine->SetTimeScale(1);
    animator->speed = 2;
    // Double speed turns 0.125 s into 0.25 s of clip time. Added to the 0.25 s from before the
    // pause this gives y 0.5, which also shows that the paused frame was not made up for later.
    engine->RunFrame(0.125);
    EXPECT_NEAR(body.GetTransform().LocalPosition().y, 0.5f, 1e-5f);
}

TEST_F(AnimationComponentsTest, AnInterfaceAnimatorOnUnscaledTimePlaysOverAPausedGame) {
    SceneObject& panel = engine->CreateObject("Panel");
    engine->CreateObject("body", &panel.GetTransform());
    auto* animator = panel.AddComponent<Animator>();
    animator->controller = "wobble";
    animator->unscaledTime = true;
    engine->SetTimeScale(0);
    animator->SetBool("isShaking", true);
    engine->RunFrame(0.25);
    engine->RunFrame(0.25);
    EXPECT_TRUE(animator->IsInState(0, "Shake"));
    // The clip is one second long and the first frame went into entering Shake, so one frame of
    // 0.25 s is a quarter of it. On scaled time this would still be 0.
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-5f);
}

TEST_F(AnimationComponentsTest, AnimatorWithAMissingOrBrokenControllerReportsOnceAndDoesNothing) {
    Write("animation/broken.json", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})");
    struct Case {
        const char* controller;
        const char* message;
    } cases[] = {{"missing", "animation/missing.json"},
                 {"broken", "animation/broken.json: transition 0: unknown target state 'B'"},
                 {"../secrets", "is not a file name inside the assets folder"}};
    // The capture is new for each case, so the single error counted below covers both frames of
    // that case. Ghosts of earlier cases stay in the engine, and a repeated report from one of
    // them would raise the count as well.
    for (const auto& c : cases) {
        LogCapture log;
        SceneObject& o = engine->CreateObject("Ghost");
        auto* animator = o.AddComponent<Animator>();
        animator->controller = c.controller;
        // Parameter calls have to be accepted even though the controller will not load, and the
        // state queries below must answer with false and an empty name.
        animator->SetTrigger("StartFluctuation");
        engine->RunFrame(0.1);
        engine->RunFrame(0.1);
        EXPECT_FALSE(animator->IsInState(0, "Fluctuate"));
        EXPECT_EQ(animator->CurrentStateName(), "");
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
        EXPECT_TRUE(log.Contains("Animator on 'Ghost'")) << log.Text();
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    }
}

TEST_F(AnimationComponentsTest, AnimatorFieldsComeFromTheRegistry) {
    const TypeInfo* info = TypeRegistry::Instance().Find("Animator");
    ASSERT_TRUE(info);
    SceneObject& o = engine->CreateObject("Tree");
    auto* animator = o.AddComponent<Animator>();
    FieldError err;
    // The read functions ask for a resolver, but a string and a number hold no object references,
    // so one that finds nothing is enough.
    struct NoRefs : ReferenceResolver {
        SceneObject* ObjectById(const std::string&) const override { return nullptr; }
    } resolver;
    ASSERT_TRUE(info->FindField("controller")->read(*animator, Json("wobble"), resolver, err)) << err.message;
    ASSERT_TRUE(info->FindField("speed")->read(*animator, Json(0.5), resolver, err)) << err.message;
    EXPECT_EQ(animator->controller, "wobble");
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    EXPECT_TRUE(TypeRegistry::Instance().Find("ClipPlayer"));
    EXPECT_TRUE(TypeRegistry::Instance().Find("SkeletonAnimation"));
}

TEST_F(AnimationComponentsTest, ClipPlayerBacksOffAlongTheSamePath) {
    SceneObject& follower = engine->CreateObject("Follower");
    auto* anim = follower.AddComponent<ClipPlayer>();
    anim->clips = "follower";
    anim->SetEnabled(false);

    anim->SetEnabled(true);
    // Time, speed and play are set on a clip by name, and each call reports whether it worked. One
    // second from the start gives x = -3 + 1.5 = -1.5.
    ASSERT_TRUE(anim->SetNormalizedTime("FoillowerMove", 0));
    ASSERT_TRUE(anim->SetSpeed("FoillowerMove", 1));
    ASSERT_TRUE(anim->Play("FoillowerMove"));
    engine->RunFrame(1);
    EXPECT_NEAR(follower.GetTransform().LocalPosition().x, -1.5f, 1e-4f);

    // Play must keep the position set here instead of rewinding. From the end at 2 s, half a
    // second backwards leaves clip time 1.5 and x = -3 + 2.25 = -0.75.
    anim->SetNormalizedTime("FoillowerMove", 1);
    anim->SetSpeed("FoillowerMove", -1);
    anim->Play("FoillowerMove");
    engine->RunFrame(0.5);
    EXPECT_NEAR(follower.GetTransform().LocalPosition().x, -0.75f, 1e-4f);
    // Only 1.5 s are left before the start, so three seconds run past it. Playback must stop there
    // and hold the first key's value.
    for (int i = 0; i < 3; ++i) engine->RunFrame(1);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(follower.GetTransform().LocalPosition().x, -3, 1e-4f) << "the start pose stays";

    anim->Play("FoillowerMove");
    anim->SetSpeed("FoillowerMove", 1);
    anim->SetEnabled(false);
    engine->RunFrame(1);
    EXPECT_NEAR(follower.GetTransform().LocalPosition().x, -3, 1e-4f) << "a disabled player does not move";
}

// The heroine's skeleton from the game's own assets.
class HeroineSkeletonTest : public ::testing::Test {
protected:
    // The cache is shared between engines, so whatever an earlier test loaded is dropped before
    // this one asks for its skeleton.
    void SetUp() override { AnimationAssets::ClearCache(); }
    Engine engine;
};

TEST_F(HeroineSkeletonTest, HasTheSixAnimationsAndFollowsTheLastStarted) {
    SceneObject& nilo = engine.CreateObject("Nilo");
    auto* skeleton = nilo.AddComponent<SkeletonAnimation>();
    skeleton->skeleton = "nilo";
    // Asking for the state before any frame has run must already load the skeleton and start its
    // default animation.
    ASSERT_TRUE(skeleton->State());
    EXPECT_EQ(skeleton->LastAnimationName(), "Idle");
    for (const char* name : {"Run", "Jump", "Fall", "Slip", "Glue", "Idle"}) {
        EXPECT_TRUE(skeleton->SetAnimation(0, name, true)) << name;
        EXPECT_EQ(skeleton->LastAnimationName(), name);
        engine.RunFrame(0.02);
    }
    // An unknown name is refused and leaves the last accepted one standing, which is "Idle"
    // because the loop ends with it.
    EXPECT_FALSE(skeleton->SetAnimation(0, "Dance", true));
    EXPECT_EQ(skeleton->LastAnimationName(), "Idle");
}

TEST_F(HeroineSkeletonTest, PlaybackSpeedScalesTheAnimationTime) {
    SceneObject& nilo = engine.CreateObject("Nilo");
    auto* skeleton = nilo.AddComponent<SkeletonAnimation>();
    skeleton->skeleton = "nilo";
    skeleton->SetAnimation(0, "Run", true);
    skeleton->SetTimeScale(0.5f);
    // Ten frames of 0.02 s at half speed make 10 * 0.02 * 0.5 = 0.1 s. Unlike the Animator, the
    // very first frame already counts.
    for (int i = 0; i < 10; ++i) engine.RunFrame(0.02);
    EXPECT_NEAR(skeleton->State()->AnimationTime(), 0.1f, 1e-5f);
}

TEST_F(HeroineSkeletonTest, IsAboutOneUnitTallAndDrawsWhereItStands) {
    auto backend = CreateSoftwareBackend(320, 320);
    auto* render = engine.AddSystem<RenderSystem>(*backend);
    SceneObject& cameraObject = engine.CreateObject("Level Camera");
    // Half a unit up is the middle of a figure one unit tall with its feet at 0.
    cameraObject.GetTransform().SetPosition({0, 0.5f, -10});
    auto* camera = cameraObject.AddComponent<Camera>();
    camera->orthographicSize = 0.8f;

    SceneObject& nilo = engine.CreateObject("Nilo");
    auto* skeleton = nilo.AddComponent<SkeletonAnimation>();
    skeleton->skeleton = "nilo";
    skeleton->SetAnimation(0, "Run", true);
    engine.RunFrame(0.15);
    const Rect bounds = skeleton->Bounds();
    EXPECT_GT(bounds.h, 0.8f);
    EXPECT_LT(bounds.h, 1.3f);
    EXPECT_NEAR(bounds.y, 0, 0.1f) << "the origin is at her feet";

    Image pixels;
    ASSERT_TRUE(render->Backend().ReadPixels(pixels));
    // Only exact matches of the three colour bytes count, so pixels blended with a neighbour are
    // left out. The limit of 500 is about half a percent of the 320 * 320 = 102400 pixels.
    int hood = 0;  // #d8433b, the hood and cape colour
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const auto* p = pixels.At(x, y);
            hood += p[0] == 0xd8 && p[1] == 0x43 && p[2] == 0x3b;
        }
    EXPECT_GT(hood, 500);
    // Set this variable to a file path to keep the picture for a look by eye. The outcome of
    // saving is not tested.
    if (const char* out = std::getenv("NILO_ANIM_SHOT")) {
        std::string error;
        SaveScreenshot(render->Backend(), out, error);
    }
}

}  // namespace
}  // namespace engine
