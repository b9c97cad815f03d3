// Each platform kind in action, drawn by the software backend into a PNG (in the build folder's
// screenshots/ folder) so a person can judge it, checked for its accent colour on screen and for the
// cue it raises at work (what the level's sound table answers).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_file.h"
#include "engine/render/image.h"
#include "engine/runtime/drivers.h"
#include "placement/Platform.h"
#include "platforms/PlatformCue.h"
#include "app/host/GameHost.h"
#include "support/hosted_game.h"

namespace {

// One row of the table at the end: SceneText turns its objects and Nilo's position into a level,
// and the test runs that level, then checks the last picture for the accent and the whole run for
// the cues.
struct Shot {
    const char* name;
    // Spliced in right after Nilo's object, so the text must open with a comma and leave the
    // closing of the list to SceneText.
    const char* objects;  // the kinds on show, as scene objects
    float niloX, niloY;
    // Both the length of the run and the frame that is pictured, so a cue raised later than this
    // is not seen.
    int frame;
    const char* accent;  // a colour of the kind that must be on screen
    // Each cue listed must come at least once; others may come too, and an empty set, as for
    // Boosts, checks no cue.
    std::set<std::string> cues;  // raised while it is at work
};

// Nilo's entry is left open at its position. With 0 and 0.6 the text goes on as "0.000000,
// 0.600000", then "]}" ends the position and her object, the shot's objects follow, and the last
// "]}" ends the list and the scene.
std::string SceneText(const Shot& s) {
    return std::string(R"({"objects": [
      {"id": "cam", "name": "Level Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 3.2, "backgroundColor": "#1d1b3a"}]},
      {"id": "sky", "name": "Sky", "position": [0, 0, 50], "scale": [1.4, 1.4, 1], "components": [{"type": "SpriteRenderer", "sprite": "sky", "sortingOrder": -10}]},
      {"id": "lm", "name": "LevelManager", "components": [{"type": "LevelManager", "playerGO": "nilo", "levelSpeed": 1.5}]},
      {"id": "nilo", "template": "Nilo", "position": [)") +
           std::to_string(s.niloX) + ", " + std::to_string(s.niloY) + "]}" + s.objects + "]}";
}

// Counts pixels whose red, green and blue each lie less than 12 steps of 255 from the colour;
// alpha is ignored. For #c0a684 the red is 192, so roughly 181 to 203 passes. Each channel must
// fit by itself: one that is far off rules the pixel out.
int CountNear(const engine::Image& image, engine::Color c) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto* p = image.At(x, y);
            if (std::abs(p[0] - c.r * 255) < 12 && std::abs(p[1] - c.g * 255) < 12 && std::abs(p[2] - c.b * 255) < 12) ++n;
        }
    return n;
}

class ShowcaseTest : public ::testing::TestWithParam<Shot> {};

TEST_P(ShowcaseTest, KindIsDrawnInAction) {
    const Shot& s = GetParam();
    const std::filesystem::path dir = std::filesystem::path(NILO_TEST_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    // The shot's name is part of the file name, so no two shots overwrite each other's picture.
    const std::string file = (dir / (std::string("platforms_") + s.name + ".png")).string();

    nilo::GameHostOptions options;
    options.offscreenPixels = true;
    testsupport::HostedGame game(options);  // each kind a data folder of its own: they run side by side
    ASSERT_TRUE(game.Started());
    nilo::GameHost& host = game.Host();
    engine::Engine& e = game.Engine();
    std::string error;
    auto scene = engine::BuildSceneFromText(e.Assets(), std::string(s.name) + ".json", SceneText(s), error);
    ASSERT_TRUE(scene) << error;
    e.AddLoadedScene(std::move(scene), engine::LoadMode::Single);
    // Laid platforms: the world look, scrolling with the world.
    for (auto* p : e.FindComponents<nilo::Platform>()) {
        p->IsSelectable(false);
        p->isMoving = true;
    }
    std::set<std::string> raised;
    // The event outlives this test while the handler writes to a local set, so it must be taken
    // off again before the set is gone. The cue arrives as a view and is copied into a string to
    // be kept.
    nilo::PlatformCue::OnPlatformCue.Add(this, 1, [&](std::string_view cue, engine::Vec3) { raised.insert(std::string(cue)); });
    engine::HeadlessOptions run;
    run.maxFrames = s.frame;
    run.screenshotFrame = s.frame;
    run.screenshotPath = file;
    const engine::DriverResult r = engine::RunHeadless(e, host.Backend(), run);
    // Comes before the check of the result, because a failed ASSERT returns from the test at once
    // and would leave the handler behind with a dangling reference.
    nilo::PlatformCue::OnPlatformCue.RemoveAll(this);
    ASSERT_TRUE(r.ok) << r.error;
    for (const std::string& cue : s.cues) EXPECT_TRUE(raised.count(cue)) << s.name << " raised no cue '" << cue << "'";

    engine::Image image;
    // Read back from the PNG, so the colour check judges the very file a person would open.
    ASSERT_TRUE(engine::LoadImageFile(file, image, error)) << error;
    engine::Color accent;
    ASSERT_TRUE(engine::Color::FromHex(s.accent, accent));
    EXPECT_GT(CountNear(image, accent), 200) << s.name << ": its accent colour should be on screen, see " << file;
}

// The last argument names each test after its shot; googletest needs these names unique and made
// of letters, digits or underscores, so a new shot's name must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Platforms, ShowcaseTest,
    ::testing::Values(
        Shot{"Basic", R"(, {"id": "p", "template": "BasicPlatform", "position": [-1.2, -0.5]})", 0, 0.6f, 70,
             "#c0a684", {"basic"}},
        Shot{"Cracked", R"(, {"id": "p", "template": "CrackedPlatform", "position": [-1.5, -0.5]},
                           {"id": "q", "template": "CrackedPlatform", "position": [-4.8, -0.5]})",
             0, 0.6f, 80, "#a08a70", {"cracked"}},
        Shot{"Ice", R"(, {"id": "p", "template": "IcePlatform", "position": [-1.6, -0.5]})", 0, 0.6f, 44,
             "#bfe9ff", {"ice"}},
        Shot{"Glue", R"(, {"id": "p", "template": "IcePlatformGlue", "position": [-1.6, -0.5]})", 0, 0.6f, 62,
             "#e0a030", {"glue"}},
        Shot{"Tornado", R"(, {"id": "g", "template": "BasicPlatform", "position": [-3, -0.5]},
                           {"id": "g2", "template": "BasicPlatform", "position": [-0.5, -0.5]},
                           {"id": "t", "template": "Tornado", "position": [1.4, -0.5]})",
             0, 0.6f, 75, "#e6e9f0", {"bouncer"}},
        Shot{"Propeller", R"(, {"id": "p", "template": "Propeller", "position": [-1.0, -2]})", 0, 2.8f, 45,
             "#9be08a", {"propeller"}},
        Shot{"Teleport", R"(, {"id": "p", "template": "Teleport", "position": [-1.5, -0.5],
                             "overrides": {"dest": {"position": [4.5, 1.5]}}})",
             0, 0.6f, 110, "#d45ad8", {"teleport in", "teleport out"}},
        Shot{"Boosts", R"(, {"id": "g", "template": "IcePlatform", "position": [-3, -0.5]},
                          {"id": "s", "template": "SpeedBoost", "position": [-2.5, 0.6]},
                          {"id": "w", "template": "SpeedBoostSlow", "position": [-1.2, 0.6]},
                          {"id": "b", "template": "BlockerBoost", "position": [1.5, 0.6]},
                          {"id": "f", "template": "FireEatingFX", "position": [3.2, -1.0]})",
             -1.5f, 0.6f, 40, "#d04040", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
