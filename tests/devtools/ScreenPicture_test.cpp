// The autoplayer's picture of the screen holds what the level and strip cameras draw, as drawn, and
// nothing a player cannot see: things beyond the edge, hidden, see-through or on a layer the camera
// leaves out.
#include "devtools/ScreenPicture.h"

#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"

using namespace nilo;

namespace {

// The level camera shows x -8.9..8.9 and y -5..5 (a 1280 x 720 screen); the strip camera sits
// apart and draws only the strip's layer.
const char* kScreen = R"({"objects": [
  {"id": "lc", "name": "Level Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"id": "sc", "name": "Platform Camera", "position": [100, 100, -10],
   "components": [{"type": "Camera", "orthographicSize": 2, "rect": [0.8, 0, 0.2, 1], "depth": 1, "cullingMask": 4096}]},
  {"id": "a", "name": "Shown", "position": [2, 1], "components": [{"type": "SpriteRenderer", "sprite": "pf_plate", "drawMode": 1, "size": [2.5, 0.5], "color": "#80ff40"}]},
  {"id": "b", "name": "Mirrored", "position": [-3, -2], "scale": [-1, 1, 1], "rotation": 20, "components": [{"type": "SpriteRenderer", "sprite": "collectable_snowflake"}]},
  {"id": "c", "name": "Beyond The Edge", "position": [10.5, 0], "components": [{"type": "SpriteRenderer", "sprite": "pf_plate", "drawMode": 1, "size": [2.5, 0.5]}]},
  {"id": "d", "name": "See-through", "position": [0, 0], "components": [{"type": "SpriteRenderer", "sprite": "pf_plate", "color": "#ffffff00"}]},
  {"id": "e", "name": "Switched Off", "position": [0, 2], "components": [{"type": "SpriteRenderer", "sprite": "pf_plate", "enabled": false}]},
  {"id": "f", "name": "Hidden", "active": false, "position": [0, 3], "components": [{"type": "SpriteRenderer", "sprite": "pf_plate"}]},
  {"id": "g", "name": "Unknown Picture", "position": [1, -3], "components": [{"type": "SpriteRenderer", "sprite": "no_such_sprite"}]},
  {"id": "h", "name": "Offer", "layer": "Strip", "position": [100, 100], "components": [{"type": "SpriteRenderer", "sprite": "pk_basic_plate", "drawMode": 1, "size": [2.5, 0.5], "color": "#ff0000"}]},
  {"id": "i", "name": "Not The Strip's", "position": [100.5, 101], "components": [{"type": "SpriteRenderer", "sprite": "pf_plate"}]}
]})";

class ScreenPictureTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(kScreen));
        Frames(1);
        picture.Take(*engine);
    }
    const DrawnThing* InLevel(const std::string& name) const {
        for (const DrawnThing& t : picture.Level())
            if (t.identity->Name() == name) return &t;
        return nullptr;
    }
    ScreenPicture picture;
};

TEST_F(ScreenPictureTest, HoldsWhatEachCameraDrawsAsItIsDrawnAndNothingElse) {
    ASSERT_TRUE(picture.LevelShown());
    ASSERT_TRUE(picture.StripShown());
    std::string level;
    for (const DrawnThing& t : picture.Level()) level += t.identity->Name() + ";";
    EXPECT_EQ(level, "Shown;Mirrored;") << "beyond the edge, see-through, switched off, hidden, unknown pictures and "
                                          "the strip's layer are not on the level's screen";
    ASSERT_EQ(picture.Strip().size(), 1u) << "the strip camera draws its own layer only";
    EXPECT_EQ(picture.Strip()[0].look, "pk_basic_plate");
    EXPECT_EQ(picture.Strip()[0].color, (engine::Color{1, 0, 0, 1}));

    const DrawnThing* shown = InLevel("Shown");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->look, "pf_plate");
    EXPECT_NEAR(shown->box.w, 2.5f, 1e-4);
    EXPECT_NEAR(shown->box.h, 0.5f, 1e-4);
    EXPECT_NEAR(shown->box.x, 2, 0.05f) << "a plate hangs from its top-left corner";
    EXPECT_NEAR(shown->box.y + shown->box.h, 1, 0.05f);
    EXPECT_NEAR(shown->color.g, 1, 1e-4);
    EXPECT_FALSE(shown->mirrored);

    const DrawnThing* mirrored = InLevel("Mirrored");
    ASSERT_NE(mirrored, nullptr);
    EXPECT_TRUE(mirrored->mirrored);
    EXPECT_NEAR(mirrored->rotation, 20, 1e-3);
}

TEST_F(ScreenPictureTest, FollowsTheScreenFromFrameToFrame) {
    // Something coming into view is seen; something going out of it is not.
    Find("Beyond The Edge")->GetTransform().SetPosition({7, 0, 0});
    Find("Shown")->GetTransform().SetPosition({-12, 1, 0});
    Frames(1);
    picture.Take(*engine);
    EXPECT_NE(InLevel("Beyond The Edge"), nullptr);
    EXPECT_EQ(InLevel("Shown"), nullptr);
    EXPECT_DOUBLE_EQ(picture.Time(), engine->GetClock().time);

    // With its camera gone, the strip shows nothing.
    Find("Platform Camera")->SetActive(false);
    Frames(1);
    picture.Take(*engine);
    EXPECT_FALSE(picture.StripShown());
    EXPECT_TRUE(picture.Strip().empty());
}

TEST_F(ScreenPictureTest, TellsWhereOnTheScreenTheStripShowsAPoint) {
    // The strip's column is the right fifth of the screen; its camera looks at (100, 100).
    const engine::Vec2 centre = picture.StripToScreen({100, 100});
    EXPECT_NEAR(centre.x, 1280 * 0.9f, 1);
    EXPECT_NEAR(centre.y, 360, 1);
}

}  // namespace
