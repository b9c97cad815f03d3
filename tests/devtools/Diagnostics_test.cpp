// The developer aids: the display cap, the frame-rate and version read-outs, the inert tester
// panel and the skeleton test component.
#include <string>

#include "devtools/DebugInfo.h"
#include "devtools/FpsText.h"
#include "devtools/QualityTweaker.h"
#include "devtools/SkeletonStandTest.h"
#include "devtools/TestModeUI.h"
#include "devtools/TesterMode.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/time.h"
#include "engine/ui/ui_text.h"
#include "scenes/ZorimSceneManager.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// CappedResolution takes just the screen size, so it is checked without an engine. The height is
// the side that is capped, and the width follows in proportion: 2340 x 1080 becomes 2340 * 720 /
// 1080 = 1560 wide.
TEST(QualityTweakerResolution, ScreensTallerThan720AreBroughtDownKeepingTheirShape) {
    struct Case {
        engine::PixelSize screen, expected;
    };
    // 1280 x 720 sits exactly on the limit and 800 x 480 below it, and both must come back
    // unchanged. 1081 x 721 pins the rounding: 1081 * 720 / 721 is about 1079.5, and the expected
    // 1079 means the fraction is dropped.
    for (Case c : {Case{{2340, 1080}, {1560, 720}}, Case{{1920, 1080}, {1280, 720}}, Case{{1280, 720}, {1280, 720}},
                   Case{{800, 480}, {800, 480}}, Case{{1081, 721}, {1079, 720}}}) {
        SCOPED_TRACE(std::to_string(c.screen.w) + "x" + std::to_string(c.screen.h));
        EXPECT_EQ(QualityTweaker::CappedResolution(c.screen), c.expected);
    }
}

class DiagnosticsTest : public testsupport::GameFixture {
protected:
    // Returns a reference to the component's own string, so copy it if the old text is needed
    // after more frames. The name must belong to an object with a UIText, because the result of
    // Get is used unchecked.
    const std::string& Text(const char* name) { return Get<engine::UIText>(name)->text; }
};

TEST_F(DiagnosticsTest, TheTweakerAppliesTheFrameSettingsAndLastsAcrossLoads) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "q", "name": "Quality", "components": [{"type": "QualityTweaker"}]}]})"));
    Frames(1);
    EXPECT_EQ(QualityTweaker::vSyncCount, 2);
    EXPECT_EQ(QualityTweaker::targetFrameRate, 60);
    EXPECT_EQ(engine->targetFrameRate, 60) << "the window keeps to it";
    // The second scene is empty, so a Quality object found after it can only be the one the first
    // scene brought.
    ASSERT_TRUE(Load(R"({"objects": []})", "Next"));
    Frames(1);
    EXPECT_TRUE(Find("Quality"));
}

// The text is blanked by hand after each reading, so that any later write by FpsText shows up,
// even one that would repeat the same number.
TEST_F(DiagnosticsTest, TheFrameRateIsShownOnceASecondAndNotWhilePaused) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "f", "name": "Fps", "components": [{"type": "UIText"}, {"type": "FpsText"}]}]})"));
    Frames(1);
    // The whole part of 1 ÷ the step: a 1/60 s step in float reads 59.99…
    auto shown = [](double step) { return std::to_string(static_cast<int>(1.0f / static_cast<float>(step))); };
    EXPECT_EQ(Text("Fps"), shown(kFrame)) << "the first frame shows at once";
    Get<engine::UIText>("Fps")->SetText("");
    // 59 steps of 1/60 s come to about 0.98 s, just short of the next refresh.
    Frames(59);
    EXPECT_EQ(Text("Fps"), "") << "not before a second has passed";
    // Two steps of 1/30 s bring the total to about 1.05 s, so the refresh falls on one of them.
    // The expected text is the rate of that single step; an average over the whole second would
    // read about 58.
    for (int i = 0; i < 2; ++i) engine->RunFrame(1.0 / 30);
    EXPECT_EQ(Text("Fps"), shown(1.0 / 30));
    Get<engine::UIText>("Fps")->SetText("");
    engine::Time::SetTimeScale(0);
    // Three seconds' worth of frames, which would bring several refreshes if the pause did not
    // hold them back.
    Frames(180);
    EXPECT_EQ(Text("Fps"), "");
    // The scale is set through Time and not through this test's engine, so it is put back to
    // normal here.
    engine::Time::SetTimeScale(1);
}

TEST_F(DiagnosticsTest, TheVersionLineIsEmptyAtFirstAndFilledAfterASecond) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "d", "name": "Debug", "components": [{"type": "UIText", "text": "x"}, {"type": "DebugInfo"}]}]})"));
    Frames(1);
    // The scene gives the text as "x", so an empty string proves that DebugInfo cleared it and not
    // that nothing was ever there.
    EXPECT_EQ(Text("Debug"), "");
    Seconds(1.05);
    EXPECT_EQ(Text("Debug"), "Version: " + DebugInfo::ApplicationVersion()) << "no level runs: no id";
    EXPECT_FALSE(DebugInfo::ApplicationVersion().empty());
    // A level's load fills it again, now with the level's catalogue index.
    ZorimSceneManager::currentLevelId = 7;
    // The event is raised by hand, with no level loaded. The id has to be set before it, because
    // the line is rebuilt during the call and is checked with no frame run in between.
    ZorimSceneManager::OnPlaySceneLoaded.Raise("Level 4");
    EXPECT_EQ(Text("Debug"), "Version: " + DebugInfo::ApplicationVersion() + "  Scene ID: 7");
    // The id is static and would outlast this test, so it goes back to -1.
    ZorimSceneManager::currentLevelId = -1;
}

TEST_F(DiagnosticsTest, WithoutATesterModeThePanelRemovesItself) {
    ASSERT_TRUE(Load(R"({"objects": [
        {"id": "m", "name": "Tester", "components": [{"type": "TesterMode"}]},
        {"id": "p", "name": "Tester Panel", "components": [{"type": "TestModeUI", "testerMode": "m"}]}]})"));
    Frames(2);
    EXPECT_FALSE(engine->FindComponent<TesterMode>(true)) << "the tester mode removes itself";
    EXPECT_FALSE(Find("Tester Panel"));
}

TEST_F(DiagnosticsTest, TheSkeletonTestBuildsTheCharacterBelowItselfStandingInALoop) {
    ASSERT_TRUE(Load(R"({"objects": [{"id": "t", "name": "Skeleton Test", "position": [3, 1, 0], "components": [{"type": "SkeletonStandTest", "skeletonData": "nilo"}]}]})"));
    Frames(1);
    // The component keeps a handle to what it built; Get gives the plain pointer, which is checked
    // before use.
    engine::SceneObject* built = Get<SkeletonStandTest>("Skeleton Test")->built.Get();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->GetTransform().Parent(), &Find("Skeleton Test")->GetTransform());
    // Local to the test object: with that one at (3, 1, 0), unrotated and unscaled, the character
    // stands at (3, -1, 1) in the world.
    const engine::Vec3 at = built->GetTransform().LocalPosition();
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, -2);
    EXPECT_EQ(at.z, 1);
    auto* skeleton = built->GetComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(skeleton && skeleton->State()) << "the skeleton was built from its data";
    Seconds(5);
    EXPECT_EQ(skeleton->CurrentAnimation(0), "Idle") << "still standing: the animation loops";
}

TEST_F(DiagnosticsTest, TheSkeletonTestWithUnknownDataSaysSoOnceAndGoesOn) {
    // Capturing starts before the load, so that a message given while the scene is being built is
    // counted too.
    engine::LogCapture log;
    ASSERT_TRUE(Load(R"({"objects": [{"id": "t", "name": "Skeleton Test", "components": [{"type": "SkeletonStandTest", "skeletonData": "nobody"}]}]})"));
    Frames(30);
    EXPECT_TRUE(log.Contains("nobody")) << log.Text();
    // Warnings and errors are added up, so the message may be of either level but must come once.
    // A message repeated in each of the 30 frames would push the count up.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 1) << log.Text();
}

}  // namespace
