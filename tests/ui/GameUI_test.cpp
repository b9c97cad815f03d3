// The level's panels on the real engine with the real HUD and panel templates: the back key on
// each panel, pausing (also at time scale 0 and on focus loss), the win and lose panels opened by
// the level's end, the last level's win going to the final scene, and the greyed rewarded offer.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_rect.h"
#include "common/GlobalParams.h"
#include "panels_scene.h"
#include "ui/ConsentUI.h"
#include "scenes/LevelLoaderUI.h"
#include "scenes/SceneManagerData.h"
#include "scenes/ZorimSceneManager.h"

using namespace nilo;

namespace {

// Adds nothing to the fixture. Its lm and ui stay null until StartLevel has run, so a test calls
// that first, or sets them itself as the last-level test does.
class GameUITest : public testsupport::PanelsFixture {};

TEST_F(GameUITest, PanelsStartHiddenAndTheBackKeyPausesAndResumesPlay) {
    StartLevel();
    EXPECT_FALSE(Shown("Pause Panel"));
    EXPECT_FALSE(Shown("Win Panel"));
    EXPECT_FALSE(Shown("Lose Panel"));
    EXPECT_TRUE(lm->IsLevelStart());

    Back();
    EXPECT_TRUE(Shown("Pause Panel"));
    EXPECT_EQ(ui->curPanel, UIPanels::pause);
    EXPECT_TRUE(lm->IsPaused());
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    // Game time moves by the scaled frame step, so at scale 0 it must not move at all. That is why
    // the check after the wait compares exactly and allows no tolerance.
    const double gameTime = engine->GetClock().time;
    Seconds(1);
    EXPECT_EQ(engine->GetClock().time, gameTime) << "the level's time stands still under the pause panel";

    Back();
    EXPECT_FALSE(Shown("Pause Panel"));
    EXPECT_EQ(ui->curPanel, UIPanels::none);
    EXPECT_FALSE(lm->IsPaused());
    EXPECT_EQ(engine->TimeScale(), 1.0f);
}

TEST_F(GameUITest, PausingDuringATutorialStepAtTimeScaleZeroResumesIntoTheStillTutorial) {
    StartLevel();
    // The state and the stopped clock are both set by hand here. Resuming cannot simply put the
    // scale back to 1: it has to go by the level's state, since the tutorial had already stopped
    // the clock before the pause did.
    lm->LevelState = LevelStates::Tutorial;
    engine->SetTimeScale(0);
    Back();
    EXPECT_TRUE(Shown("Pause Panel")) << "the back key is read at time scale 0";
    Back();
    EXPECT_FALSE(Shown("Pause Panel"));
    EXPECT_EQ(engine->TimeScale(), 0.0f) << "the tutorial keeps the game stopped";
    EXPECT_TRUE(lm->IsWorldIdle());
}

TEST_F(GameUITest, ThePauseButtonAndTheResumeButtonAreTappable) {
    StartLevel();
    // Queues a press and a release of pointer 0 at the object's centre on the screen, and one
    // frame handles both. A failed ASSERT in here leaves only the lambda, so the checks on
    // curPanel after each tap are what show that it worked.
    auto tap = [&](const std::string& name) {
        engine::Vec2 at;
        engine::SceneObject* o = engine->Find(name);
        ASSERT_TRUE(o) << name;
        ASSERT_TRUE(o->GetComponent<engine::UIRect>()->ScreenCentre(at)) << name;
        engine::InputState& s = engine::InputSystem::Of(*engine)->State();
        s.QueuePointer({engine::PointerPhase::Down, 0, at});
        s.QueuePointer({engine::PointerPhase::Up, 0, at});
        Frames(1);
    };
    tap("Pause");
    EXPECT_EQ(ui->curPanel, UIPanels::pause);
    // Find sees active objects only, so this tap also needs the first one to have brought the
    // button up.
    tap("Resume");
    EXPECT_EQ(ui->curPanel, UIPanels::none);
    EXPECT_EQ(engine->TimeScale(), 1.0f);
}

TEST_F(GameUITest, TheAdvertsPanelOpensOverThePauseAndClosesWithIt) {
    StartLevel();
    Back();
    auto* consent = engine->FindComponent<ConsentUI>();
    ASSERT_TRUE(consent);
    consent->OnOpenConsentPanelClick();
    EXPECT_TRUE(Shown("Adverts Panel"));
    // A single press has to close both: the consent panel does not take the key for itself and
    // leave the pause panel open under it.
    Back();
    EXPECT_EQ(ui->curPanel, UIPanels::none);
    EXPECT_FALSE(Shown("Adverts Panel")) << "no consent panel over the running level";
}

TEST_F(GameUITest, LosingTheWindowsFocusPausesPlayButChangesNothingOnAPanel) {
    StartLevel();
    engine->NotifyApplicationFocus(false);
    EXPECT_EQ(ui->curPanel, UIPanels::pause);
    engine->NotifyApplicationFocus(true);
    EXPECT_EQ(ui->curPanel, UIPanels::pause) << "coming back leaves the pause panel up";
    // Closes the pause panel that the focus loss opened, so that the level is lost from running
    // play and the second half starts clean.
    Back();

    Lose();
    ASSERT_EQ(ui->curPanel, UIPanels::lose);
    // This is the application's pause notice, not the focus one used above. Neither may replace a
    // panel that is already up, or the player would lose the lose panel's choices.
    engine->NotifyApplicationPause(true);
    EXPECT_EQ(ui->curPanel, UIPanels::lose);
    EXPECT_FALSE(Shown("Pause Panel"));
}

TEST_F(GameUITest, TheLosePanelOpensPausedWithTheRewardedOfferGreyedOutAndBackLeavesForTheMenu) {
    StartLevel();
    Lose();
    EXPECT_TRUE(Shown("Lose Panel"));
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    engine::SceneObject* watch = engine->Find("Continue");
    ASSERT_TRUE(watch);
    auto* group = watch->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(group) << "no advert front: the offer is dimmed from the start";
    // The look and the input are separate settings. The dimming alone would leave a grey button
    // that still answers, so both input flags are checked as well.
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(Shown("No Video")) << "the panel says why the offer is grey";

    Back();
    EXPECT_TRUE(LeftForTheMainMenu());
    EXPECT_EQ(engine->TimeScale(), 1.0f) << "unpaused before leaving";
}

TEST_F(GameUITest, BackOnTheWinPanelLeavesForTheMenuUnpausedAndOnTheRatePopupReturnsToTheWinPanel) {
    StartLevel();
    Finish();
    ASSERT_EQ(ui->curPanel, UIPanels::win);
    EXPECT_TRUE(Shown("Win Panel"));
    EXPECT_EQ(engine->TimeScale(), 0.0f);

    // A rate popup of the designer's, opened over the win panel.
    engine::SceneObject& popup = engine->CreateObject("Rate Popup");
    // The controller knows the popup only through this field, so it is set before OpenRatePopup is
    // called.
    ui->testRatePopup = &popup;
    ui->OpenRatePopup();
    EXPECT_EQ(ui->curPanel, UIPanels::testRatePopup);
    // What the back key does depends on curPanel. From the popup it goes one step back to the win
    // panel, and only the next press, made on the win panel, leaves the level.
    Back();
    EXPECT_FALSE(popup.ActiveSelf());
    EXPECT_EQ(ui->curPanel, UIPanels::win);
    EXPECT_TRUE(Shown("Win Panel"));

    Back();
    EXPECT_TRUE(LeftForTheMainMenu());
    EXPECT_EQ(engine->TimeScale(), 1.0f);
}

// A panel controller switched off hears nothing of the level's end.
TEST_F(GameUITest, ADisabledControllerOpensNoPanelAtTheLevelsEnd) {
    StartLevel();
    // Switched off only after the level has started, so the start itself ran as usual and just the
    // two endings go unheard.
    ui->SetEnabled(false);
    Finish();
    EXPECT_FALSE(Shown("Win Panel"));
    Lose();
    EXPECT_FALSE(Shown("Lose Panel"));
    EXPECT_EQ(ui->curPanel, UIPanels::none);
}

TEST_F(GameUITest, AWinWithALevelAfterItKeepsTheNextButtonAsDesigned) {
    StartLevel();
    Finish();
    EXPECT_TRUE(Shown("Win Panel"));
    EXPECT_FALSE(ui->isNextLvlStateSet);
    // The last level's win greys the button through a CanvasGroup, as the next test shows. Finding
    // none here means that the button was left untouched.
    EXPECT_EQ(engine->Find("Next")->GetComponent<engine::CanvasGroup>(), nullptr);
}

TEST_F(GameUITest, WinningTheLastLevelClosesTheWinPanelAtOnceAndGoesToTheFinalScene) {
    std::string error;
    nilo::SceneManagerData catalogue;
    ASSERT_TRUE(nilo::SceneManagerData::Load(engine->Assets().Root(), catalogue, error)) << error;
    std::string lastLevel;
    // Each level found overwrites the one before, so the last in list order stays. With a list of
    // level A, level B and a final scene, the result is B.
    for (const auto& item : catalogue.sceneList)
        if (item.sceneType == nilo::SceneType::Level) lastLevel = item.scene.sceneName;
    ASSERT_TRUE(engine->Loader().LoadSceneNow(lastLevel, engine::LoadMode::Single, &error)) << error;
    Seconds(0.6);
    // StartLevel was not used, as it loads the fixture's own scene, so both pointers are fetched
    // here from the level just loaded. The wait before this covers the level's 0.5 s start.
    lm = LevelManager::singleton;
    ui = engine->FindComponent<GameUI>();
    ASSERT_TRUE(lm && ui);
    // Taken from the controller's field because Find passes over inactive objects, and the win
    // panel is still closed.
    engine::SceneObject* next = ui->nextLevelButton.Get();
    ASSERT_TRUE(next);

    // The final scene replaces the level at the end of the finish's frame: look at the panel in
    // that frame, right after it has handled the finish.
    struct Seen {
        // Each starting value is the opposite of what is expected below, or at least differs from
        // it. If the subscriber never ran, the checks would fail instead of passing on defaults.
        bool nextStateSet = false, winShown = true, groupFound = false, interactable = true;
        UIPanels panel = UIPanels::win;
        float alpha = 0;
    } seen;
    // The controller joined this event before the test did, so its work is done when this runs.
    // The subscription is declared after seen and is therefore destroyed first, so it cannot write
    // to a struct that is gone.
    engine::Subscription look = lm->OnLevelFinish.Subscribe([&] {
        seen.nextStateSet = ui->isNextLvlStateSet;
        seen.panel = ui->curPanel;
        seen.winShown = ui->winPanel->ActiveSelf();
        if (auto* group = next->GetComponent<engine::CanvasGroup>()) {
            seen.groupFound = true;
            seen.alpha = group->alpha;
            seen.interactable = group->interactable;
        }
    });
    lm->FinishLevel(false);
    // The level has been replaced once this returns. The checks after it read only the copied
    // values and the engine, not lm, ui or next, which belonged to the old scene.
    Seconds(0.3);
    EXPECT_TRUE(seen.nextStateSet);
    EXPECT_EQ(seen.panel, UIPanels::none);
    EXPECT_FALSE(seen.winShown) << "closed in the same call that opened it";
    ASSERT_TRUE(seen.groupFound);
    EXPECT_FLOAT_EQ(seen.alpha, 0.5f);
    EXPECT_FALSE(seen.interactable);
    ASSERT_NE(engine->ActiveScene(), nullptr);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Intro7.1") << "the final scene has replaced the level";
}

// The scenes a paused level sends her to directly run their own clock: the final scene after the
// last level's win (which pauses as it leaves) and the first scene after consent is withdrawn on the
// pause panel.
TEST_F(GameUITest, ASceneReachedFromAPausedLevelRunsItsClock) {
    for (const std::string scene : {"Intro7.1", "FirstScene"}) {
        SCOPED_TRACE(scene);
        StartLevel();
        if (scene == "Intro7.1") {
            // The fixture's level is not the last one, so the id is set by hand. It is set after
            // StartLevel and before OpenWinMenu, which then takes the last level's way out.
            ZorimSceneManager::currentLevelId = ZorimSceneManager::SceneCount();  // as in the last level
            ui->OpenWinMenu();
        } else {
            ui->OpenPauseMenu();
            auto* consent = engine->FindComponent<ConsentUI>();
            ASSERT_TRUE(consent);
            consent->OnConsentRevoked();
        }
        // Checked before another frame runs. Without a scale of 0 here, finding 1 in the new scene
        // would prove nothing.
        EXPECT_EQ(engine->TimeScale(), 0.0f) << "the level is paused as it leaves";
        Frames(1);
        ASSERT_NE(engine->ActiveScene(), nullptr);
        ASSERT_EQ(engine->ActiveScene()->Name(), scene);
        EXPECT_EQ(engine->TimeScale(), 1.0f);
        const double before = engine->GetClock().time;
        Seconds(1);
        // A clock still stopped would give a difference of 0, far outside the 0.05 allowed.
        EXPECT_NEAR(engine->GetClock().time - before, 1.0, 0.05) << "the scene's clock runs";
    }
}

}  // namespace
