// A fair start in every shipped level: with nobody playing, no life is lost in the first 5 s of
// game time after the run starts (time to read the strip and the buttons, or to click on through
// the story into a level that already runs), and a person who taps an offer 2 s in, as a new player does once
// she has taken in the screen, has laid the first platform in time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "level/LevelManager.h"
#include "level/PlatformSet.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "scenes/SceneManagerData.h"
#include "support/shipped_levels.h"
#include "support/hosted_game.h"

namespace {

class FairStart : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Open(GetParam()));
        ASSERT_TRUE(game_.UntilLevelStart(600)) << "the run never started";
        lm_ = nilo::LevelManager::singleton;
        lm_->OnPlayerDie.Add(this, 1, [this](bool) { livesLost_.push_back(GameSecondsSinceStart()); });
        runStart_ = Engine().GetClock().time;
    }
    void TearDown() override {
        if (lm_ && nilo::LevelManager::singleton == lm_) lm_->OnPlayerDie.RemoveAll(this);
    }

    engine::Engine& Engine() { return game_.Engine(); }
    double GameSecondsSinceStart() { return Engine().GetClock().time - runStart_; }
    // Plays on in game time (a hint that holds the game holds this count too), at most `limit`
    // frames of the screen.
    void PlayUntil(double seconds, int limit = 60 * 60) {
        for (int i = 0; i < limit && GameSecondsSinceStart() < seconds; ++i) Engine().RunFrame(1.0 / 60);
    }
    // What a tap on the first green offer does, if there is one.
    bool TapAGreenOffer() {
        auto* cursor = Engine().FindComponent<nilo::PlatformPlacerUI>();
        if (!cursor || !cursor->platformSet) return false;
        for (const auto& [height, queue] : cursor->platformSet->Entries()) {
            engine::SceneObject* front = queue.empty() ? nullptr : queue.front().Get();
            auto* offer = front ? front->GetComponent<nilo::Platform>() : nullptr;
            if (offer && offer->IsSelectable()) {
                offer->OnTapped();
                return true;
            }
        }
        return false;
    }

    testsupport::HostedGame game_;
    nilo::LevelManager* lm_ = nullptr;
    double runStart_ = 0;
    std::vector<double> livesLost_;
};

TEST_P(FairStart, NobodyPlayingLosesNoLifeInTheFirstFiveSeconds) {
    PlayUntil(5.0);
    // The tutorial's first step holds the world until the player acts: that start is fair too.
    if (GameSecondsSinceStart() < 5.0) {
        EXPECT_EQ(Engine().TimeScale(), 0.0f) << "the game neither ran nor was held";
    }
    EXPECT_TRUE(livesLost_.empty()) << GetParam() << " takes a life " << livesLost_.front() << " s after the run starts";
}

TEST_P(FairStart, AFirstTapTwoSecondsInLaysThePlatformInTime) {
    PlayUntil(2.0);
    ASSERT_TRUE(livesLost_.empty()) << GetParam() << " takes a life " << livesLost_.front() << " s in";
    ASSERT_TRUE(TapAGreenOffer()) << GetParam() << ": no offer to tap 2 s in";
    // One platform, then nobody plays again: she runs its length before she falls.
    PlayUntil(3.5);
    EXPECT_TRUE(livesLost_.empty()) << GetParam() << " takes a life " << livesLost_.front()
                                    << " s in although a platform was laid 2 s in";
}

std::string LevelName(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, FairStart, ::testing::ValuesIn(testsupport::ShippedLevelNames()), LevelName);

}  // namespace
