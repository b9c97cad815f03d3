// The rewarded continue on a real level with its panels and the local ad network: the lose panel's
// offer counts down five seconds of real time (its ring emptying, the seconds left written in it)
// while the game stands at time scale 0, is greyed out from the start with nothing loaded or
// offline (then a line above it says no video is to be had), and a video watched to the end closes the lose panel, puts the heroine back at the last
// checkpoint and leaves the game on the pause panel, also when the network's report of the video's
// end comes from a thread that runs beside the game. The autoplayer's ad watcher takes the whole
// road by taps.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "advert_fixture.h"
#include "ui/RewardedTimerUI.h"
#include "devtools/AdWatcher.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "level/LevelManager.h"
#include "scenes/ZorimSceneManager.h"
#include "ui/GameUI.h"

namespace nilo {
namespace {

class RewardedContinueTest : public testsupport::AdvertFixture {
protected:
    void SetUp() override {
        LoadGameScene("Level 1");
        Seconds(1);
        level = LevelManager::Find(*engine);
        ui = engine->FindComponent<GameUI>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->watchRewardedButton.Get(), nullptr);
        respawned = level->OnPlayerRespawn.Subscribe([this] { ++respawns; });
    }
    void ReadyRewarded() {
        Ads()->Initialize();
        ASSERT_TRUE(RunUntil([&] { return Ads()->IsRewardedLoaded(); }));
    }
    void LoseTheLevel() {
        level->PlayerDeathHandler(false);  // the last life lost
        ASSERT_EQ(ui->curPanel, UIPanels::lose);
    }
    engine::SceneObject& Offer() const { return *ui->watchRewardedButton.Get(); }
    bool Offered() const {
        const auto* group = Offer().GetComponent<engine::CanvasGroup>();
        return group && group->alpha == 1 && group->interactable && group->blocksRaycasts;
    }
    bool GreyedOut() const {
        const auto* group = Offer().GetComponent<engine::CanvasGroup>();
        return group && group->alpha < 0.25f && !group->interactable && !group->blocksRaycasts;
    }
    float Fill() const { return Offer().GetComponent<RewardedTimerUI>()->timerImage->fillAmount; }
    // The number written in the ring.
    std::string SecondsShown() const {
        const engine::SceneObject* digits = engine->Find("Seconds Left");
        const auto* text = digits ? digits->GetComponent<engine::UIText>() : nullptr;
        return text ? text->text : "(no seconds shown)";
    }

    // The line that says why the offer is grey, when it shows.
    std::string NoVideoLine() const {
        const engine::SceneObject* line = engine->Find("No Video");
        if (!line || !line->ActiveInHierarchy()) return "";
        const auto* text = line->GetComponent<engine::UIText>();
        return text ? text->text : "(a line without text)";
    }

    LevelManager* level = nullptr;
    GameUI* ui = nullptr;
    int respawns = 0;
    engine::Subscription respawned;
};

TEST_F(RewardedContinueTest, TheOfferCountsDownFiveRealSecondsWhileTheGameIsPaused) {
    ReadyRewarded();
    LoseTheLevel();
    EXPECT_EQ(engine->TimeScale(), 0);
    EXPECT_TRUE(Offered());
    Frames(1);
    EXPECT_EQ(SecondsShown(), "5");
    EXPECT_EQ(NoVideoLine(), "") << "a video is offered";
    Seconds(2.5);
    EXPECT_TRUE(Offered());
    EXPECT_NEAR(Fill(), 0.5f, 0.05f) << "the ring empties with the time left";
    EXPECT_EQ(SecondsShown(), "3") << "two and a half seconds left, counted up as a person reads them";
    Seconds(2.6);
    EXPECT_TRUE(GreyedOut());
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_EQ(SecondsShown(), "") << "no number on a button that cannot be pressed";
    EXPECT_EQ(NoVideoLine(), "") << "the offer was there and ran out: nothing to explain";
}

TEST_F(RewardedContinueTest, TheOfferIsGreyedOutFromTheStartWithNothingLoadedOrOffline) {
    LoseTheLevel();  // adverts declined: the network never starts, nothing loaded
    Frames(1);
    EXPECT_TRUE(GreyedOut());
    EXPECT_EQ(NoVideoLine(), "No video available right now") << "the grey button must not look broken";
    // The line that offers the video belongs to the button and greys out with it.
    EXPECT_TRUE(Offer().GetTransform().Find("Continue Tip")) << "no invitation to a button that cannot be pressed";
    ui->CloseLoseMenu();
    ReadyRewarded();
    engine::InternetReachability::SetReachable(false);
    LoseTheLevel();
    Frames(1);
    EXPECT_TRUE(GreyedOut());
    EXPECT_EQ(SecondsShown(), "");
    EXPECT_NE(NoVideoLine(), "");
    ui->CloseLoseMenu();
    engine::InternetReachability::SetReachable(true);
    LoseTheLevel();
    Frames(1);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(NoVideoLine(), "") << "back online with a video loaded, the line goes";
}

TEST_F(RewardedContinueTest, AVideoWatchedToTheEndContinuesFromTheCheckpointOnThePausePanel) {
    ReadyRewarded();
    LoseTheLevel();
    ui->WatchVideoAd();
    ASSERT_TRUE(network->IsShowing());
    ASSERT_TRUE(RunUntil([&] { return respawns > 0; }));
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(ui->curPanel, UIPanels::pause);
    EXPECT_FALSE(ui->losePanel->ActiveSelf());
    EXPECT_TRUE(ui->pausePanel->ActiveSelf());
    EXPECT_EQ(engine->TimeScale(), 0);
}

// The report of the video's end is not waited for: its thread runs while the frames go on, and the
// continue still comes through the task queue on the main thread.
TEST_F(RewardedContinueTest, TheEndOfTheVideoReportedFromAThreadBesideTheGameStillGrantsTheContinue) {
    network->SetReportsBesideTheGame(true);
    ReadyRewarded();
    LoseTheLevel();
    ui->WatchVideoAd();
    ASSERT_TRUE(network->IsShowing());
    for (int frame = 0; frame < 60 * 30 && respawns == 0; ++frame) {
        engine->RunFrame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // room for the network's thread
    }
    network->WaitForReports();
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(ui->curPanel, UIPanels::pause);
    EXPECT_FALSE(ui->losePanel->ActiveSelf());
}

TEST_F(RewardedContinueTest, TheAdWatcherTakesTheContinueWatchesItAndPlaysOn) {
    AdWatcher& watcher = InstallAdWatcher(*engine);
    ReadyRewarded();
    LoseTheLevel();
    ASSERT_TRUE(RunUntil([&] { return ui->curPanel == UIPanels::none && !network->IsShowing(); }, 60 * 20));
    EXPECT_EQ(watcher.RewardsTaken(), 1);
    EXPECT_EQ(watcher.AdvertsClosed(), 1);
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(engine->TimeScale(), 1);
}

}  // namespace
}  // namespace nilo

namespace nilo {
namespace {

class NextLevelAdvertTest : public testsupport::AdvertFixture {};

TEST_F(NextLevelAdvertTest, NextAfterALateLevelShowsTheInterstitialAndGoesOnWhenItCloses) {
    LoadGameScene("Level 8");
    Seconds(1);
    ZorimSceneManager::currentLevelId = 8;
    auto* ui = engine->FindComponent<GameUI>();
    ASSERT_NE(ui, nullptr);
    Ads()->Initialize();
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(engine::AdInterstitial); }));
    ui->OpenWinMenu();
    ui->StartNextLevel();
    ASSERT_TRUE(network->IsShowing());
    EXPECT_EQ(ui->curPanel, UIPanels::win) << "the next level waits for the advert";
    ASSERT_TRUE(RunUntil([&] { return network->CanClose(); }));
    network->CloseCard();
    EXPECT_EQ(ui->curPanel, UIPanels::none);
    EXPECT_EQ(engine->TimeScale(), 1);
    ZorimSceneManager::currentLevelId = -1;
}

}  // namespace
}  // namespace nilo
