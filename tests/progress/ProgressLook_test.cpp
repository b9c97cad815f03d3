// What the player sees of lives, snowflakes and checkpoints: a real frame on the software target
// with the life row after one death, the snowflake counter, a lit lantern and flakes in the world.
// The frame is kept as progress_look.png in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_file.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_types.h"
#include "level/LevelManager.h"
#include "progress/LifeController.h"
#include "progress/progress_scene.h"
#include "app/host/GameHost.h"
#include "support/hosted_game.h"

using namespace nilo;

namespace {

bool Near(const std::uint8_t* px, int r, int g, int b, int tolerance = 40) {
    return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance && std::abs(px[2] - b) <= tolerance;
}

// Pixels of roughly this colour inside a box of the frame (y down).
int CountNear(const engine::Image& shot, engine::PixelRect box, int r, int g, int b) {
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            if (Near(shot.At(x, y), r, g, b)) ++n;
    return n;
}

TEST(ProgressLook, HoodsCounterLanternAndFlakesShowInTheirColours) {
    GameHostOptions options;
    options.offscreenPixels = true;
    testsupport::HostedGame game(options);
    ASSERT_TRUE(game.Started());
    GameHost& host = game.Host();
    engine::Engine& engine = game.Engine();
    std::string error;
    auto scene = engine::BuildSceneFromText(engine.Assets(), "Look.json", testsupport::ProgressScene(R"(,
      {"id": "counter", "name": "Collectables", "components": [{"type": "CollectableController"}]},
      {"id": "cam", "template": "CameraShake", "position": [2, 1.5, -10]},
      {"id": "cp", "template": "Checkpoint", "position": [0.3, 0]},
      {"id": "f1", "template": "Snowflake", "position": [0, 0.5]},
      {"id": "f2", "template": "Snowflake", "position": [4, 1.5]},
      {"id": "f3", "template": "Snowflake", "position": [5.5, 2.5]},
      {"id": "zone", "template": "FollowerTornado", "position": [-3, 0]},
      {"id": "canvas", "name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
      {"id": "row", "template": "LifeUI", "parent": "canvas"},
      {"id": "snow", "template": "CollectableUI", "parent": "canvas"})"),
                                             error);
    ASSERT_TRUE(scene) << error;
    engine.AddLoadedScene(std::move(scene), engine::LoadMode::Single);
    for (int i = 0; i < 20; ++i) engine.RunFrame(1.0 / 60);
    engine.FindComponent<LifeController>()->TryDecreaseLifeCount(1);
    for (int i = 0; i < 40; ++i) engine.RunFrame(1.0 / 60);

    engine::Image shot;
    ASSERT_TRUE(host.Backend()->ReadPixels(shot));
    ASSERT_EQ(shot.width, 1280);
    const std::string path = std::string(NILO_TEST_BINARY_DIR) + "/progress_look.png";
    ASSERT_TRUE(engine::SaveScreenshot(*host.Backend(), path, error)) << error;

    // The life row in the top-left corner: the hood of the life in play and two spare ones in red
    // (#d8433b), then one spent grey one.
    const engine::PixelRect lifeRow{24, 20, 272, 72};
    EXPECT_GT(CountNear(shot, lifeRow, 0xd8, 0x43, 0x3b), 1200);
    EXPECT_GT(CountNear(shot, {24 + 272 * 3 / 4, 20, 272 / 4, 72}, 0x4a, 0x43, 0x58), 200);  // the spent one is last
    EXPECT_LT(CountNear(shot, {24 + 272 * 3 / 4, 20, 272 / 4, 72}, 0xd8, 0x43, 0x3b), 50);
    // The counter in the top-right corner: off-white text and a white flake.
    const engine::PixelRect counterBox{1280 - 24 - 176, 20, 176, 72};
    EXPECT_GT(CountNear(shot, counterBox, 0xf4, 0xf0, 0xea), 100);
    // The lantern, lit warm yellow (#ffd36b), in the world.
    EXPECT_GT(CountNear(shot, {0, 0, 1280, 720}, 0xff, 0xd3, 0x6b), 100);
    EXPECT_EQ(host.Recorder().Result().collected, 1);  // the flake she stood on
}

}  // namespace
