// The settings popup opened from the pause panel of the real Level 1, drawn on the software target:
// what lies under it (the "Paused" title, the pause panel's plate and buttons) no longer shows
// through. A new player saw the title through the popup and the plate's edges around it.
// The frame is kept as settings_over_pause.png in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/host/GameHost.h"
#include "engine/core/engine.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_types.h"
#include "support/hosted_game.h"
#include "ui/GameUI.h"
#include "ui/SettingsUI.h"

namespace {

// The largest difference of any channel of any pixel inside the box (y down).
int LargestDifference(const engine::Image& a, const engine::Image& b, engine::PixelRect box) {
    int largest = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a.At(x, y)[c] - b.At(x, y)[c]));
    return largest;
}

TEST(SettingsOverPause, ThePausePanelUnderThePopupDoesNotShowThrough) {
    nilo::GameHostOptions options;
    options.offscreenPixels = true;
    testsupport::HostedGame game(options);
    ASSERT_TRUE(game.Open("Level 1"));
    ASSERT_TRUE(game.UntilLevelStart());
    engine::Engine& engine = game.Engine();
    auto* ui = engine.FindComponent<nilo::GameUI>();
    ASSERT_TRUE(ui);
    ui->OpenPauseMenu();
    game.Frames(30);
    engine::SceneObject* plate = engine.Find("Pause Plate");
    ASSERT_TRUE(plate && plate->ActiveInHierarchy());
    engine::SceneObject* panel = engine.Find("Pause Panel");
    auto* settings = panel ? panel->GetComponentInChildren<nilo::SettingsUI>(true) : nullptr;
    ASSERT_TRUE(settings) << "the pause panel has its settings popup";
    settings->Open();
    game.Frames(30);

    engine::Image over, without;
    ASSERT_TRUE(game.Host().Backend()->ReadPixels(over));
    std::string error;
    ASSERT_TRUE(engine::SaveScreenshot(*game.Host().Backend(), std::string(NILO_TEST_BINARY_DIR) + "/settings_over_pause.png", error))
        << error;
    // The same frame with the pause panel's plate gone: under the popup it must look the same.
    plate->SetActive(false);
    game.Frames(1);
    ASSERT_TRUE(game.Host().Backend()->ReadPixels(without));
    plate->SetActive(true);
    ASSERT_EQ(over.width, 1280);
    // The pause plate (520 x 560, centred) and the popup's plate (760 x 500, centred) together.
    const engine::PixelRect plates{1280 / 2 - 380, 720 / 2 - 280, 760, 560};
    EXPECT_LE(LargestDifference(over, without, plates), 12)
        << "the pause panel's title, plate or buttons show through the settings popup";
}

}  // namespace
