// The level camera beside the strip, on screens from 4:3 to 21:9, in the real level scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "support/hosted_game.h"
#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "level/LevelManager.h"
#include "placement/LevelViewFraming.h"
#include "support/temp_dir.h"

namespace {

struct Screen {
    int w, h;
};

// Seconds of terrain a player sees ahead of Nilo before the strip begins.
constexpr float kSecondsAhead = 2.5f;

class FramingTest : public ::testing::TestWithParam<Screen> {
protected:
    void Open(const std::string& scene) {
        nilo::GameHostOptions options;
        options.width = GetParam().w;
        options.height = GetParam().h;
        game.reset();
        game = std::make_unique<testsupport::HostedGame>(options);
        ASSERT_TRUE(game->Open(scene));
        game->Frames(3);
    }
    engine::Engine& Engine() { return game->Engine(); }

    std::unique_ptr<testsupport::HostedGame> game;
};

TEST_P(FramingTest, EveryLevelShowsItsTerrainAheadBesideAWholeStrip) {
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE("Level " + std::to_string(level));
        Open("Level " + std::to_string(level));
        engine::Camera* view = engine::Camera::FindByName("Level Camera");
        engine::Camera* strip = engine::Camera::FindByName("Platform Camera");
        auto* nilo = Engine().FindComponent<nilo::PlatformerCharacter2D>();
        auto* manager = nilo::LevelManager::Find(Engine());
        ASSERT_TRUE(view && strip && nilo && manager);

        // Side by side: the level's viewport ends where the strip's begins, the strip is flush right.
        EXPECT_FLOAT_EQ(view->rect.x, 0);
        EXPECT_NEAR(view->rect.x + view->rect.w, strip->rect.x, 1e-5f);
        EXPECT_NEAR(strip->rect.x + strip->rect.w, 1, 1e-5f);

        // The whole strip panel lies inside the strip camera's view.
        const engine::Rect seen = strip->VisibleWorldRect();
        engine::SceneObject* panel = Engine().Find("Strip Panel");
        ASSERT_TRUE(panel);
        const float panelLeft = panel->GetTransform().Position().x - 2.2f, panelRight = panelLeft + 4.4f;
        EXPECT_LE(seen.x, panelLeft);
        EXPECT_GE(seen.x + seen.w, panelRight - 0.05f);

        // Between her and the strip, at least the terrain of 2.5 s at the level's pace.
        const engine::Rect world = view->VisibleWorldRect();
        const float ahead = world.x + world.w - nilo->GetTransform().Position().x;
        EXPECT_GE(ahead / manager->LevelSpeed(), kSecondsAhead) << "ahead " << ahead << " units at " << manager->LevelSpeed();
        // And she stands well inside the view, with room behind her.
        EXPECT_GE(nilo->GetTransform().Position().x - world.x, 2.0f);
    }
}

TEST_P(FramingTest, AClosedStripKeepsItsColumnSoTheViewDoesNotJump) {
    Open("Level 1");
    engine::Camera* view = engine::Camera::FindByName("Level Camera");
    engine::Camera* strip = engine::Camera::FindByName("Platform Camera");
    ASSERT_TRUE(view && strip);
    const engine::Rect viewportBefore = view->rect;
    const engine::Rect worldBefore = view->VisibleWorldRect();
    engine::SceneObject& stripObject = strip->Object();
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "opened again" : "closed");
        stripObject.SetActive(open);
        Engine().RunFrame(1.0 / 60);
        EXPECT_FLOAT_EQ(view->rect.x, viewportBefore.x);
        EXPECT_FLOAT_EQ(view->rect.w, viewportBefore.w);
        EXPECT_NEAR(view->VisibleWorldRect().x, worldBefore.x, 1e-3f);
        EXPECT_NEAR(view->VisibleWorldRect().w, worldBefore.w, 1e-3f);
    }
    // Nothing draws the empty column but the screen's clearing, in the strip's own colour.
    const engine::Color cleared = engine::RenderSystem::Of(Engine())->clearColor;
    EXPECT_EQ(cleared.r, strip->backgroundColor.r);
    EXPECT_EQ(cleared.g, strip->backgroundColor.g);
    EXPECT_EQ(cleared.b, strip->backgroundColor.b);
}

INSTANTIATE_TEST_SUITE_P(Screens, FramingTest,
                         ::testing::Values(Screen{1024, 768}, Screen{800, 600}, Screen{1280, 800}, Screen{1440, 960},
                                           Screen{1280, 720}, Screen{1920, 1080}, Screen{2560, 1080},
                                           Screen{2520, 1080}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
