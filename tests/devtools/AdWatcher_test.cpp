// The autoplayer's ad watcher on the real engine and the local ad network: it taps "Close" only
// once the card shows the button, through the interface like a person, and the level's continuation
// then runs.
#include <gtest/gtest.h>

#include "ads/advert_fixture.h"
#include "devtools/AdWatcher.h"

namespace nilo {
namespace {

class AdWatcherTest : public testsupport::AdvertFixture {};

TEST_F(AdWatcherTest, WaitsOutTheInterstitialAndClosesIt) {
    AdWatcher& watcher = InstallAdWatcher(*engine);
    Load(R"({"name": "Level 9", "objects": []})", "Level 9");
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
}

}  // namespace
}  // namespace nilo
