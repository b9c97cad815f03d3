// The small interface pieces on the real engine: the sound switches' indicators, the panel a
// button toggles, and the fade-in that runs on game time.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioMixerController.h"
#include "engine/ui/canvas_group.h"
#include "app/host/InstallSystems.h"
#include "engine/storage/preferences_store.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"
#include "audio/AudioUI.h"
#include "ui/InGameUIAnimation.h"
#include "ui/PanelUI.h"

using namespace nilo;

namespace {

// The switches are kept in the preferences: this engine keeps them in a folder of its own.
class SmallPanels : public testsupport::GameFixture {
protected:
    SmallPanels() {
        engine::EngineOptions options;
        options.dataDir = data.Path();
        engine.reset();
        engine = std::make_unique<engine::Engine>(GameEngineOptions(options));
        std::string error;
        EXPECT_TRUE(InstallSystems(*engine, SystemProfile::Logic(), error)) << error;
    }
    testsupport::TempDir data;
};

TEST_F(SmallPanels, TheSoundIndicatorsFollowTheSwitchesFromTheRestoreAtStartOn) {
    engine->CreateScene("Settings");
    engine::SceneObject& mixer = engine->CreateObject("Mixer");
    auto* controller = mixer.AddComponent<AudioMixerController>();
    engine::SceneObject& settings = engine->CreateObject("Settings");
    engine::SceneObject* on[2] = {&engine->CreateObject("Music On"), &engine->CreateObject("SFX On")};
    engine::SceneObject* off[2] = {&engine->CreateObject("Music Off"), &engine->CreateObject("SFX Off")};
    auto* ui = settings.AddComponent<AudioUI>();
    ui->musicEnabledIndicator = on[0];
    ui->sfxEnabledIndicator = on[1];
    ui->musicDisabledIndicator = off[0];
    ui->sfxDisabledIndicator = off[1];
    settings.SetActive(false);
    settings.SetActive(true);  // enabled again now that its fields are set
    Frames(1);                 // the controller restores the stored switches (none: both on)
    EXPECT_TRUE(on[0]->ActiveSelf() && on[1]->ActiveSelf());
    EXPECT_FALSE(off[0]->ActiveSelf() || off[1]->ActiveSelf());

    controller->OnMuteMusicPressed();  // switched off elsewhere
    EXPECT_EQ(engine::PreferencesStore(data.Path()).GetInt(AudioMixerController::audioMusicStateKey, -1), 0);
    EXPECT_FALSE(on[0]->ActiveSelf());
    EXPECT_TRUE(off[0]->ActiveSelf());
    EXPECT_TRUE(on[1]->ActiveSelf()) << "the effects switch is left alone";

    settings.SetActive(false);
    controller->OnMuteMusicPressed();
    EXPECT_TRUE(off[0]->ActiveSelf()) << "a hidden settings screen does not listen";
}

TEST_F(SmallPanels, APanelButtonOpensAndClosesItsPanel) {
    engine->CreateScene("Menu");
    engine::SceneObject& panel = engine->CreateObject("Options");
    auto* toggle = engine->CreateObject("Options Button").AddComponent<PanelUI>();
    toggle->panel = &panel;
    Frames(1);
    EXPECT_FALSE(panel.ActiveSelf());
    toggle->OnOpenPanelButtonClick();
    EXPECT_TRUE(panel.ActiveSelf());
    toggle->OnOpenPanelButtonClick();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(toggle->isActive);
}

TEST_F(SmallPanels, TheFadeInStartsInvisibleGainsHalfTheGapEveryOnePointFourSecondsAndHaltsWhenPaused) {
    engine->CreateScene("Level");
    auto* fade = engine->CreateObject("Banner").AddComponent<InGameUIAnimation>();
    Frames(1);
    ASSERT_TRUE(fade->cg);
    EXPECT_NEAR(fade->cg->alpha, 0.0f, 0.02f);
    Seconds(2 * std::log(2.0));  // the gap halves every 2 ln 2 seconds at a 2 s duration
    EXPECT_NEAR(fade->cg->alpha, 0.5f, 0.02f);
    engine->SetTimeScale(0);
    Seconds(3);
    EXPECT_NEAR(fade->cg->alpha, 0.5f, 0.02f) << "paused: game time stands still";
    engine->SetTimeScale(1);
    Seconds(2 * std::log(2.0));
    EXPECT_NEAR(fade->cg->alpha, 0.75f, 0.02f);
    EXPECT_FALSE(fade->isFadeIn);
}

}  // namespace
