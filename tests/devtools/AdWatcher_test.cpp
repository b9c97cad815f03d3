// The autoplayer's ad watcher on the real engine and the local ad network: it taps "Close" only
// once the card shows the button, through the interface like a person, and the level's continuation
// then runs.
#include <gtest/gtest.h>

#include "ads/advert_fixture.h"
#include "devtools/AdWatcher.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {
namespace {

class AdWatcherTest : public testsupport::AdvertFixture {};

TEST_F(AdWatcherTest, WaitsOutTheInterstitialAndClosesIt) {
    AdWatcher& watcher = InstallAdWatcher(*engine);
    Load(R"({"objects": []})");
    ZorimSceneManager::currentLevelId = 9;  // past the scenes that never get an interstitial
    Ads()->Initialize();
    ASSERT_TRUE(RunUntil([&] { return network->IsLoaded(engine::AdInterstitial); }));
    int ran = 0;
    Pacer()->ShowInterstitialIfNeeded([&] { ++ran; });
    ASSERT_TRUE(network->IsShowing());
    int framesShown = 0;
    ASSERT_TRUE(RunUntil([&] {
        ++framesShown;
        return !network->IsShowing();
    }));
    EXPECT_GE(framesShown, int(network->Settings().interstitialSeconds * 60)) << "not before the countdown ran out";
    EXPECT_EQ(watcher.AdvertsClosed(), 1);
    EXPECT_EQ(ran, 1);
    ZorimSceneManager::currentLevelId = -1;
}

}  // namespace
}  // namespace nilo
