// The advert front on a real level with the local ad network: nothing before consent, the rewarded
// video's end reaching the game only through the main-thread queue (the continue lands on the next
// frame, on the main thread), and the closed report granting nothing.
#include <gtest/gtest.h>

#include <thread>

#include "advert_fixture.h"
#include "engine/core/asset_store.h"
#include "engine/core/log.h"
#include "level/LevelManager.h"

namespace nilo {
namespace {

class AdsManagerTest : public testsupport::AdvertFixture {
protected:
    void SetUp() override {
        LoadGameScene("Level 1");
        Seconds(1);
        level = LevelManager::Find(*engine);
        ASSERT_NE(level, nullptr);
        respawned = level->OnPlayerRespawn.Subscribe([this] {
            respawns.push_back({engine->GetClock().frameCount, std::this_thread::get_id()});
        });
        watchedSub = Ads()->OnVideoSuccessfulyWatched.Subscribe([this] { watched.push_back(engine->GetClock().frameCount); });
    }
    LevelManager* level = nullptr;
    std::vector<std::pair<long long, std::thread::id>> respawns;
    std::vector<long long> watched;
    engine::Subscription respawned, watchedSub;
};

TEST_F(AdsManagerTest, BeforeConsentNothingLoadsAndThePressShowsNothing) {
    Seconds(5);
    EXPECT_FALSE(Ads()->IsRewardedLoaded());
    Ads()->ShowRewarded();
    EXPECT_FALSE(network->IsShowing());
    EXPECT_FALSE(Ads()->TryShowInterstitial());
}

TEST_F(AdsManagerTest, TheRewardFromTheNetworksThreadReachesTheGameOnTheNextFrameThroughTheQueue) {
    Ads()->Initialize();
    EXPECT_TRUE(network->IsInitialized(engine::AdRewardedVideo));
    EXPECT_TRUE(network->IsInitialized(engine::AdInterstitial));
    EXPECT_TRUE(network->HasConsent());
    EXPECT_TRUE(network->IsMuted());
    EXPECT_FALSE(network->IsTesting());
    ASSERT_TRUE(RunUntil([&] { return Ads()->IsRewardedLoaded(); }));
    level->SetPauseState(true);  // as the lose panel leaves it: nothing else respawns her meanwhile
    Ads()->ShowRewarded();
    ASSERT_TRUE(network->IsShowing());
    ASSERT_TRUE(RunUntil([&] { return network->CanClose(); }));
    // The frame in which the video ended: the reward waits in the queue, the game has not seen it.
    EXPECT_EQ(Executor()->WaitingTasks(), 1u);
    EXPECT_TRUE(respawns.empty());
    EXPECT_TRUE(watched.empty());
    Frames(1);  // the queue's one task of the next frame
    ASSERT_EQ(respawns.size(), 1u);
    EXPECT_EQ(respawns[0].second, std::this_thread::get_id());
    EXPECT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0], respawns[0].first) << "raised after the continue, in the same frame";
    network->CloseCard();
    Frames(30);
    EXPECT_EQ(respawns.size(), 1u) << "closing grants nothing more";
    EXPECT_TRUE(Ads()->IsRewardedLoaded()) << "the flag is never cleared";
}

TEST_F(AdsManagerTest, TheApplicationKeyNeverReachesTheLog) {
    nlohmann::json settings;
    std::string error;
    ASSERT_TRUE(engine->Assets().ReadJson(AdsManager::kBuildSettings, settings, error)) << error;
    const std::string key = settings[AdsManager::kApplicationKey];
    ASSERT_FALSE(key.empty());
    engine::Log::SetTraceEnabled(true);
    engine::LogCapture log;
    Ads()->Initialize();
    ASSERT_TRUE(RunUntil([&] { return Ads()->IsRewardedLoaded(); }));
    Ads()->ShowRewarded();
    engine::Log::SetTraceEnabled(false);
    if (engine::Log::TraceAvailable()) {
        EXPECT_TRUE(log.Contains("AdsManager Inisialized")) << log.Text();
    }
    EXPECT_FALSE(log.Contains(key)) << log.Text();
}

TEST_F(AdsManagerTest, OnlyTheFinishedReportGrantsTheContinue) {
    Ads()->onRewardedVideoClosed(true);
    Ads()->onRewardedVideoClosed(false);
    Frames(3);
    EXPECT_TRUE(respawns.empty());
    Ads()->onRewardedVideoFinished(1, "continue");
    Frames(1);
    EXPECT_EQ(respawns.size(), 1u);
}

TEST_F(AdsManagerTest, ASecondFrontRemovesItsWholeObject) {
    engine::SceneObject* second = engine->InstantiateTemplate("AdvertFront");
    ASSERT_NE(second, nullptr);
    Frames(1);
    EXPECT_EQ(engine->FindComponents<AdsManager>(true).size(), 1u);
    EXPECT_EQ(engine->FindComponents<TaskExecutorScript>(true).size(), 1u);
    EXPECT_EQ(Ads(), front->GetComponent<AdsManager>());
    // The front survives the next level's load.
    LoadGameScene("Level 2");
    EXPECT_EQ(Ads(), front->GetComponent<AdsManager>());
}

}  // namespace
}  // namespace nilo
