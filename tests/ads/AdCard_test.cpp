// The advert card as a player sees it, drawn by the game's own renderer over a running level: the
// backdrop hides the level, the plate carries the gold "Ad" label, and the green "Close" button comes
// up only once the countdown has run out. NILO_AD_SHOT=file.png keeps the picture for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ads/AdsManager.h"
#include "ui/RewardedTimerUI.h"
#include "engine/ads/local_ad_network.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_test_util.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "level/LevelManager.h"
#include "ui/GameUI.h"
#include "app/host/GameHost.h"
#include "support/hosted_game.h"
#include "support/temp_dir.h"

namespace nilo {
namespace {

using engine::test::PixelAt;
using engine::test::Rgba;

// Colour of a card part on screen (y down), `dx` pixels left of its centre (clear of its caption).
Rgba ColourOf(engine::SceneObject& part, const engine::Image& shot, float dx = 0) {
    engine::Vec2 at;
    EXPECT_TRUE(part.GetComponent<engine::UIRect>()->ScreenCentre(at));
    return PixelAt(shot, int(at.x - dx), int(at.y));
}

engine::SceneObject* Part(engine::SceneObject& card, const std::string& path) {
    engine::Transform* t = card.GetTransform().Find(path);
    return t ? &t->Object() : nullptr;
}

TEST(AdCard, CoversTheLevelWithTheAdLabelAndShowsCloseAtTheEndOfItsCountdown) {
    GameHostOptions options;
    options.offscreenPixels = true;
    testsupport::HostedGame game(options);
    ASSERT_TRUE(game.Open("Level 1"));
    engine::Engine& engine = game.Engine();
    auto* network = engine::LocalAdNetwork::Of(engine);
    ASSERT_NE(network, nullptr);
    ASSERT_NE(AdsManager::singleton, nullptr);
    AdsManager::singleton->Initialize();
    // Game frames at 60 a second while the real clock runs ahead, so the advert's load and countdown
    // take a few frames of drawing instead of hundreds.
    auto frame = [&] { engine.RunFrame(1.0 / 60, 0.25); };
    for (int i = 0; i < 600 && !network->IsLoaded(engine::AdInterstitial); ++i) frame();
    ASSERT_TRUE(AdsManager::singleton->TryShowInterstitial());
    frame();
    engine::SceneObject* card = network->Card();
    ASSERT_NE(card, nullptr);

    engine::Image shot;
    ASSERT_TRUE(game.Host().Backend()->ReadPixels(shot));
    const Rgba corner = PixelAt(shot, 4, 4);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 60) << "the backdrop hides the level";
    const Rgba gold = ColourOf(*Part(*card, "Plate/AdLabel"), shot, 26);
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.g, 150);
    EXPECT_LT(gold.b, 120);
    EXPECT_FALSE(Part(*card, "Plate/Close")->ActiveInHierarchy());

    for (int i = 0; i < 600 && !network->CanClose(); ++i) frame();
    frame();
    ASSERT_TRUE(game.Host().Backend()->ReadPixels(shot));
    const Rgba green = ColourOf(*Part(*card, "Plate/Close"), shot, 85);
    EXPECT_GT(green.g, 150);
    EXPECT_LT(green.r, 120);
    if (const char* keep = std::getenv("NILO_AD_SHOT")) {
        std::string error;
        ASSERT_TRUE(engine::SaveScreenshot(*game.Host().Backend(), keep, error)) << error;
    }
}

}  // namespace
}  // namespace nilo

namespace nilo {
namespace {

using engine::test::PixelAt;
using engine::test::Rgba;

// The lose panel half-way through its offer: the "Continue" button lit, its ring half empty.
// NILO_LOSE_SHOT=file.png keeps the picture.
TEST(LosePanelOffer, IsLitWithItsRingEmptyingAsTheSecondsRunOut) {
    GameHostOptions options;
    options.offscreenPixels = true;
    options.width = 640;
    options.height = 360;
    testsupport::HostedGame game(options);
    ASSERT_TRUE(game.Open("Level 1"));
    engine::Engine& engine = game.Engine();
    AdsManager::singleton->Initialize();
    // Real time runs ahead while the adverts load; the offer itself counts the frames' own time.
    auto frame = [&] { engine.RunFrame(1.0 / 60, 0.25); };
    for (int i = 0; i < 100 && !AdsManager::singleton->IsRewardedLoaded(); ++i) frame();
    ASSERT_TRUE(AdsManager::singleton->IsRewardedLoaded());
    LevelManager::Find(engine)->PlayerDeathHandler(false);
    for (int i = 0; i < 150; ++i) frame();  // 2.5 s of the offer's 5
    auto* ui = engine.FindComponent<GameUI>();
    ASSERT_NE(ui, nullptr);
    engine::SceneObject& offer = *ui->watchRewardedButton.Get();
    EXPECT_EQ(offer.GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_NEAR(offer.GetComponent<RewardedTimerUI>()->timerImage->fillAmount, 0.5f, 0.05f);
    engine::Image shot;
    ASSERT_TRUE(game.Host().Backend()->ReadPixels(shot));
    const Rgba green = ColourOf(offer, shot, -60);  // between the caption and the ring
    EXPECT_GT(green.g, 150);
    EXPECT_LT(green.r, 120);
    if (const char* keep = std::getenv("NILO_LOSE_SHOT")) {
        std::string error;
        ASSERT_TRUE(engine::SaveScreenshot(*game.Host().Backend(), keep, error)) << error;
    }
}

}  // namespace
}  // namespace nilo
