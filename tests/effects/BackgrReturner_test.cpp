// The endless wrap of the backdrop layers: one copy per layer, the shared threshold, the jump
// behind the partner, and that the pair never leaves a gap in view however long it scrolls.
#include "effects/BackgrReturner.h"

#include <algorithm>
#include <string>

#include "effects/Parallax.h"
#include "engine/render/sprite_renderer.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Builds small scenes with one Parallax backdrop and the layers a test passes in. Parallax does
// the scrolling and BackgrReturner the copying and wrapping, so a speed of 0 leaves the wrap as
// the only thing that moves a layer.
class BackgrReturnerTest : public testsupport::GameFixture {
protected:
    // Layers are vector sprites; "look_far_hills" and "look_moon" have very different widths.
    void LoadLayers(float speed, const std::string& layers) {
        // The layers are pasted in straight after the backdrop object, so their text must begin
        // with a comma. Parallax refers to the id "a", so each test needs a layer with that id.
        ASSERT_TRUE(Load(R"({"objects": [
          {"id": "bd", "name": "Backdrop", "components": [{"type": "Parallax", "backgrounds": ["a"], "speed": )" +
                         std::to_string(speed) + R"(}]})" + layers + "]}"));
    }
    engine::SceneObject* CopyOf(const std::string& name) {
        return Get<BackgrReturner>(name)->secondSpriteGO.Get();
    }
    // Counts by the start of the name, so a layer and its copy are counted together; rfind with
    // position 0 matches only at the beginning.
    int CountNamed(const std::string& prefix) {
        int n = 0;
        engine->ForEachObject([&](engine::SceneObject& o) { n += o.Name().rfind(prefix, 0) == 0; });
        return n;
    }
};

const char* kOneLayer = R"(,
  {"id": "a", "name": "Hills", "parent": "bd", "position": [0, -1, 100], "scale": [1.5, 1, 1],
   "components": [{"type": "SpriteRenderer", "sprite": "look_far_hills"}, {"type": "BackgrReturner"}]})";

TEST_F(BackgrReturnerTest, ALayerMakesOneCopyOneWidthToTheRightThatDoesNotCopyItself) {
    LoadLayers(0, kOneLayer);
    // More frames than one copy needs, so that a copy which wrongly copied itself would show in
    // the count below.
    Frames(3);
    auto* r = Get<BackgrReturner>("Hills");
    const float drawn = Find("Hills")->GetComponent<engine::SpriteRenderer>()->DrawnSize().x;
    // The width is the drawn width times the object's scale, less 0.175, so neighbours placed one
    // width apart overlap slightly instead of leaving a seam.
    EXPECT_NEAR(r->spriteWidth, drawn * 1.5f - 0.175f, 1e-4);
    engine::SceneObject* copy = CopyOf("Hills");
    ASSERT_TRUE(copy);
    EXPECT_EQ(CountNamed("Hills"), 2);
    EXPECT_TRUE(copy->GetComponent<BackgrReturner>()->duplicate);
    EXPECT_EQ(copy->GetTransform().Parent(), Find("Hills")->GetTransform().Parent());
    EXPECT_EQ(copy->GetTransform().LocalScale(), (engine::Vec3{1.5f, 1, 1}));
    EXPECT_NEAR(copy->GetTransform().Position().x, r->spriteWidth, 1e-4);
    EXPECT_FLOAT_EQ(copy->GetTransform().Position().y, -1);
    EXPECT_FLOAT_EQ(copy->GetTransform().Position().z, 100);
    // The threshold is the start position less one width, and this layer starts at x = 0.
    EXPECT_NEAR(BackgrReturner::sidePositionX, -r->spriteWidth, 1e-4);
}

TEST_F(BackgrReturnerTest, TwoLayersOfDifferentWidthsShareTheThresholdOfTheLastToStart) {
    LoadLayers(0, R"(,
  {"id": "a", "name": "Hills", "parent": "bd", "position": [0, 0, 100],
   "components": [{"type": "SpriteRenderer", "sprite": "look_far_hills"}, {"type": "BackgrReturner"}]},
  {"id": "b", "name": "Moon", "parent": "bd", "position": [2, 0, 50],
   "components": [{"type": "SpriteRenderer", "sprite": "look_moon"}, {"type": "BackgrReturner"}]})");
    Frames(2);
    auto* hills = Get<BackgrReturner>("Hills");
    auto* moon = Get<BackgrReturner>("Moon");
    // Guards the next check: with the widths over 10 apart, the threshold Hills would set lies
    // more than 12 units from the one Moon sets, so the two cannot be confused.
    ASSERT_GT(hills->spriteWidth, moon->spriteWidth + 10);
    EXPECT_NEAR(BackgrReturner::sidePositionX, 2 - moon->spriteWidth, 1e-4);
}

TEST_F(BackgrReturnerTest, ALayerPastTheThresholdJumpsTwoWidthsBehindItsPartnerAtItsStartHeight) {
    LoadLayers(0, kOneLayer);
    Frames(2);
    auto* r = Get<BackgrReturner>("Hills");
    engine::Transform& t = Find("Hills")->GetTransform();
    // Just right of the threshold, with a height and depth that differ from the start values so
    // that a reset of either can be seen.
    t.SetPosition({BackgrReturner::sidePositionX + 0.01f, 3, 7});
    Frames(2);
    EXPECT_NEAR(t.Position().x, BackgrReturner::sidePositionX + 0.01f, 1e-4);  // not yet
    // Exactly on the threshold counts as past it.
    t.SetPosition({BackgrReturner::sidePositionX, 3, 7});
    Frames(2);
    // The threshold is minus one width here, so the layer lands at plus one width. In normal
    // scrolling the partner is then at 0, directly to its left.
    EXPECT_NEAR(t.Position().x, BackgrReturner::sidePositionX + 2 * r->spriteWidth, 1e-4);
    EXPECT_EQ(t.Position().y, -1);
    EXPECT_EQ(t.Position().z, 100);
}

TEST_F(BackgrReturnerTest, AfterLongScrollingThePairStillCoversTheView) {
    // Fast, so that each copy wraps many times; the view is 24 units wide around x = 0.
    LoadLayers(-60, kOneLayer);
    // At -60 units a second a layer moves about one unit a frame, so the 1200 frames below cover
    // some 1200 units.
    Frames(2);
    auto* r = Get<BackgrReturner>("Hills");
    const float half = r->spriteWidth / 2;
    int wraps = 0;
    float lastX = Find("Hills")->GetTransform().Position().x;
    for (int i = 0; i < 1200; ++i) {
        Frames(1);
        const float a = Find("Hills")->GetTransform().Position().x;
        const float b = CopyOf("Hills")->GetTransform().Position().x;
        // Scrolling only lowers x, so a rise from one frame to the next is a wrap.
        wraps += a > lastX;
        lastX = a;
        // Side by side one width apart (the partner is left or right), together spanning the view.
        ASSERT_NEAR(std::abs(a - b), r->spriteWidth, 0.05f) << "frame " << i;
        // Half the width is taken from spriteWidth, which is a little less than what is drawn, so
        // these two checks are slightly stricter than the picture needs.
        ASSERT_LE(std::min(a, b) - half, -12) << "frame " << i;
        ASSERT_GE(std::max(a, b) + half, 12) << "frame " << i;
    }
    // Without enough wraps the checks in the loop would prove little.
    EXPECT_GE(wraps, 5);
}

// The layer has no SpriteRenderer to take a width from, yet Parallax must still scroll it: -5
// units a second for one second gives about -5.
TEST_F(BackgrReturnerTest, ALayerWithoutWidthNeitherCopiesNorJumps) {
    LoadLayers(-5, R"(,
  {"id": "a", "name": "Bare", "parent": "bd", "position": [0, 0, 100], "components": [{"type": "BackgrReturner"}]})");
    Seconds(1);
    EXPECT_FALSE(CopyOf("Bare"));
    EXPECT_EQ(CountNamed("Bare"), 1);
    EXPECT_NEAR(Find("Bare")->GetTransform().Position().x, -5, 0.2);
}

}  // namespace
