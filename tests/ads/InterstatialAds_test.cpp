// Interstitial pacing on the real engine and the local ad network: an interstitial every second level
// end past the first catalogue entries, the debt of one that could not be shown, offline level ends,
// and the continuation run exactly once, at once or when the advert closes.
#include <gtest/gtest.h>

#include "advert_fixture.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {
namespace {

class InterstatialAdsTest : public testsupport::AdvertFixture {
protected:
    // One level end: returns whether an interstitial came up; `ran` counts the continuation.
    bool LevelEnd(int& ran) {
        const int before = ran;
        Pacer()->ShowInterstitialIfNeeded([&ran] { ++ran; });
        const bool shown = network->IsShowing();
        EXPECT_EQ(ran, shown ? before : before + 1) << "the continuation runs now unless an advert shows";
        if (shown) {
            EXPECT_TRUE(RunUntil([&] { return network->CanClose(); }));
            network->CloseCard();
            EXPECT_EQ(ran, before + 1) << "the continuation runs when the advert closes";
        }
        // The next advert is ready before the next level ends.
        EXPECT_TRUE(RunUntil([&] { return network->IsLoaded(engine::AdInterstitial); }));
        return shown;
    }
    // An empty scene standing for the catalogue entry at `index`, which is what the pacing looks at.
    void Scene(int index) {
        Load(R"({"objects": []})");
        ZorimSceneManager::currentLevelId = index;
    }
    void ScenePastSeven() { Scene(9); }
    void TearDown() override { ZorimSceneManager::currentLevelId = -1; }
};

TEST_F(InterstatialAdsTest, EverySecondLevelEndPastTheFirstScenesShowsOne) {
    ScenePastSeven();
    Ads()->Initialize();
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(engine::AdInterstitial); }));
    int ran = 0;
    std::vector<bool> shown;
    for (int request = 1; request <= 6; ++request) shown.push_back(LevelEnd(ran));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(ran, 6);
}

TEST_F(InterstatialAdsTest, ScenesUpToSevenShowNoneOfTheirOwn) {
    Scene(7);
    Ads()->Initialize();
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(engine::AdInterstitial); }));
    int ran = 0;
    for (int request = 1; request <= 4; ++request) EXPECT_FALSE(LevelEnd(ran)) << "request " << request;
    EXPECT_FALSE(Pacer()->isShowDebt);
}

TEST_F(InterstatialAdsTest, ADueAdvertThatIsNotLoadedIsOwedToTheNextRequestEvenInAnEarlyScene) {
    ScenePastSeven();
    Ads()->Initialize();  // nothing has loaded yet
    int ran = 0;
    Pacer()->ShowInterstitialIfNeeded([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(Pacer()->isShowDebt);
    EXPECT_EQ(Pacer()->curlevelInterval, 2);
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(engine::AdInterstitial); }));

    Scene(3);
    EXPECT_TRUE(LevelEnd(ran)) << "the debt shows one in scene 3";
    EXPECT_FALSE(Pacer()->isShowDebt);
    EXPECT_EQ(Pacer()->curlevelInterval, 1) << "the counter went on counting meanwhile";
    ScenePastSeven();
    EXPECT_TRUE(LevelEnd(ran)) << "the counter reached 0: due again";
    EXPECT_FALSE(LevelEnd(ran));
    EXPECT_EQ(ran, 4);
}

TEST_F(InterstatialAdsTest, OfflineNoAdvertIsTriedAndTheNextLevelComesAtOnce) {
    ScenePastSeven();
    Ads()->Initialize();
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(engine::AdInterstitial); }));
    engine::InternetReachability::SetReachable(false);
    int ran = 0;
    Pacer()->ShowInterstitialIfNeeded([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(network->IsShowing());
    EXPECT_TRUE(network->IsLoaded(engine::AdInterstitial)) << "the loaded advert is kept for later";
    EXPECT_TRUE(Pacer()->isShowDebt);
    engine::InternetReachability::SetReachable(true);
    EXPECT_TRUE(LevelEnd(ran)) << "back online, the debt is paid";
}

TEST_F(InterstatialAdsTest, TheContinuationNeverRunsTwice) {
    ScenePastSeven();
    Ads()->Initialize();
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(engine::AdInterstitial); }));
    int ran = 0;
    Pacer()->ShowInterstitialIfNeeded([&] { ++ran; });
    ASSERT_TRUE(network->IsShowing());
    Frames(10);
    EXPECT_EQ(ran, 0) << "waits for the close";
    ASSERT_TRUE(RunUntil([&] { return network->CanClose(); }));
    network->CloseCard();
    EXPECT_EQ(ran, 1);
    Pacer()->onInterstitialClosed();  // a second close report from the network
    EXPECT_EQ(ran, 1);
}

TEST_F(InterstatialAdsTest, BeforeConsentNothingShowsAndADueOneBecomesADebt) {
    ScenePastSeven();
    Frames(120);
    int ran = 0;
    Pacer()->ShowInterstitialIfNeeded([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(network->IsShowing());
    EXPECT_TRUE(Pacer()->isShowDebt);
    EXPECT_FALSE(Ads()->IsRewardedLoaded());
}

TEST_F(InterstatialAdsTest, APacerWithoutAnAdvertFrontRunsEveryContinuationAtOnce) {
    ScenePastSeven();
    auto* alone = engine->CreateObject("Pacer").AddComponent<InterstatialAds>();
    Ads()->Destroy();
    Frames(2);
    EXPECT_FALSE(alone->Enabled());
    int ran = 0;
    for (int i = 0; i < 3; ++i) alone->ShowInterstitialIfNeeded([&] { ++ran; });
    EXPECT_EQ(ran, 3);
}

}  // namespace
}  // namespace nilo
