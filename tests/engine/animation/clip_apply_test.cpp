// Samples reach the child their path names in the hierarchy as it is now, frame after frame, while
// children are renamed, moved, reordered and destroyed between frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/clip_apply.h"
#include "engine/core/engine.h"

using namespace engine;

namespace {

TEST(ClipApply, EachFrameMovesTheChildThePathNamesNow) {
    Engine engine;
    engine.CreateScene("s");
    SceneObject& root = engine.CreateObject("root");
    SceneObject& arm = engine.CreateObject("arm", &root.GetTransform());
    SceneObject& hand = engine.CreateObject("hand", &arm.GetTransform());
    SceneObject& other = engine.CreateObject("other", &root.GetTransform());
    const std::string path = "arm/hand";  // one string, as a clip's track keeps it
    ClipTargets targets;
    float frame = 0;
    auto apply = [&] {
        frame += 1;
        ApplyClipSamples(root.GetTransform(), {{path, ClipProperty::PositionX, frame}}, targets);
    };
    auto x = [](SceneObject& o) { return o.GetTransform().LocalPosition().x; };

    apply();
    EXPECT_EQ(x(hand), 1);
    apply();
    EXPECT_EQ(x(hand), 2);
    hand.SetName("fist");  // the path names nothing now
    apply();
    EXPECT_EQ(x(hand), 2);
    ASSERT_EQ(targets.missingReported, (std::vector<std::string>{"arm/hand"}));
    other.SetName("arm");  // an arm after the first one: the first still answers, and it has no hand
    SceneObject& second = engine.CreateObject("hand", &other.GetTransform());
    apply();
    EXPECT_EQ(x(second), 0);
    other.GetTransform().SetSiblingIndex(0);  // now the other arm comes first
    apply();
    EXPECT_EQ(x(second), 5);
    second.GetTransform().SetParent(&arm.GetTransform());  // moved under the first arm
    apply();
    EXPECT_EQ(x(second), 5) << "the other arm, first, has no hand any more";
    engine.Destroy(&other);
    engine.RunFrame(0.02);
    apply();
    EXPECT_EQ(x(second), 7);
    EXPECT_EQ(x(hand), 2);
}

}  // namespace
