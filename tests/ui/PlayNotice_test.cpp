// The line over the real Level 1 that tells a new player what went wrong: what took her at each kind
// of death, why a tapped offer laid nothing, gone again after a few seconds and once the level is lost.
#include <gtest/gtest.h>

#include <string>

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/localization/localized_text.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_text.h"
#include "level/KillZone.h"
#include "level/LevelManager.h"
#include "level/PlatformSet.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "progress/LifeController.h"
#include "support/hosted_game.h"
#include "ui/PlayNotice.h"

namespace {

class PlayNoticeInLevel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Open("Level 1"));
        ASSERT_TRUE(game_.UntilLevelStart(600));
        notice_ = Engine().FindComponent<nilo::PlayNotice>();
        nilo_ = Engine().FindComponent<nilo::PlatformerCharacter2D>();
        ASSERT_TRUE(notice_ && nilo_) << "the level's interface has a line for what went wrong";
        text_ = notice_->line.Get() ? notice_->line->Object().GetComponent<engine::UIText>() : nullptr;
        ASSERT_TRUE(text_);
    }

    engine::Engine& Engine() { return game_.Engine(); }
    void Frame() { game_.Frames(1); }
    void Frames(int n) { game_.Frames(n); }
    bool Shown() const { return notice_->group.Get() && notice_->group->alpha > 0.99f; }
    bool Hidden() const { return notice_->group.Get() && notice_->group->alpha < 0.01f; }
    // Puts her into the zone, as a fall or a push does, and lets the death play out.
    void DieIn(nilo::KillZone& zone) {
        nilo_->GetTransform().SetPosition(zone.GetTransform().Position());
        Frames(3);
    }
    nilo::KillZone* Zone(const std::string& cause) {
        for (nilo::KillZone* z : Engine().FindComponents<nilo::KillZone>())
            if (z->cause == cause) return z;
        return nullptr;
    }
    nilo::Platform* Offer(int height) {
        auto* cursor = Engine().FindComponent<nilo::PlatformPlacerUI>();
        const nilo::PlatformSet::Queue* q = cursor && cursor->platformSet ? cursor->platformSet->GetList(height) : nullptr;
        return q && !q->empty() ? q->front().Get()->GetComponent<nilo::Platform>() : nullptr;
    }

    testsupport::HostedGame game_;
    nilo::PlayNotice* notice_ = nullptr;
    nilo::PlatformerCharacter2D* nilo_ = nullptr;
    engine::UIText* text_ = nullptr;
};

TEST_F(PlayNoticeInLevel, EachDeathSaysWhatTookHerForAFewSeconds) {
    EXPECT_TRUE(Hidden()) << "nothing to say while all goes well";
    const struct {
        const char* cause;
        const char* line;
    } deaths[] = {
        {"death.fell", "She fell: lay the path on before it ends"},
        {"death.wind", "The wind took her: she was pushed back too far"},
        {"death.thorns", "Thorns! Lay her path above them or jump over"},
    };
    for (const auto& d : deaths) {
        SCOPED_TRACE(d.cause);
        nilo::KillZone* zone = Zone(d.cause);
        ASSERT_TRUE(zone) << "Level 1 has a zone that kills for this cause";
        DieIn(*zone);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(text_->text, d.line);
        // Through the respawn's wait, then gone.
        Frames(60 * 2);
        EXPECT_TRUE(Shown()) << "still there two seconds on";
        Frames(60 * 2);
        EXPECT_TRUE(Hidden()) << "gone after a few seconds";
        EXPECT_TRUE(notice_->Showing().empty());
    }
}

TEST_F(PlayNoticeInLevel, ATapOnARedOfferSaysWhatBlocksIt) {
    nilo::LevelManager::singleton->SetWorldIdleState(true);  // she stands while the taps are looked at
    nilo::Platform* offer = Offer(1);
    ASSERT_TRUE(offer);
    // The probe blocks it for thorns where it would go.
    offer->SetState(true);
    offer->OnTapped();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(text_->text, "Blocked: thorns stand where it would go");
    offer->SetState(false);
    Frames(60 * 4);
    EXPECT_TRUE(Hidden());
    // The blocker's padlock holds one.
    auto* strip = Engine().FindComponent<nilo::ElementSetPlacerUI>();
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->BlockRandomPlatform());
    nilo::Platform* locked = strip->randomlyBlockedPlatform->GetComponent<nilo::Platform>();
    ASSERT_TRUE(locked);
    locked->OnTapped();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(text_->text, "Locked: the padlock holds this row for a while");
    // A tap that lays a platform says nothing.
    strip->UnBlockRandomPlatform();
    Frames(60 * 4);
    ASSERT_TRUE(Offer(1) && Offer(1)->IsSelectable());
    Offer(1)->OnTapped();
    Frame();
    EXPECT_TRUE(Hidden());
}

TEST_F(PlayNoticeInLevel, ARedOfferNamesHerWhenThePathsEndReachedHerAndNeverHidesWhatTookHer) {
    // Nothing laid: the path's end scrolls back to where she stands, and the offers turn red for her.
    nilo::Platform* offer = nullptr;
    for (int i = 0; i < 60 * 6 && !offer; ++i) {
        Frame();
        if (nilo::Platform* o = Offer(1); o && !o->IsSelectable()) offer = o;
    }
    ASSERT_TRUE(offer) << "the lowest offer turns red once the path's end is back at her";
    offer->OnTapped();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(text_->text, "Too late: lay the path before she reaches its end") << "no thorns stand there";

    // She falls; a tap on a red offer meanwhile leaves the line saying what took her.
    nilo::KillZone* pit = Zone("death.fell");
    ASSERT_TRUE(pit);
    DieIn(*pit);
    ASSERT_EQ(text_->text, "She fell: lay the path on before it ends");
    Frames(20);
    nilo::Platform* red = Offer(1);
    ASSERT_TRUE(red);
    red->SetState(true);
    red->OnTapped();
    EXPECT_EQ(text_->text, "She fell: lay the path on before it ends");
    EXPECT_EQ(notice_->Showing(), "death.fell");
    // Once that line has gone, a red offer speaks again.
    Frames(60 * 4);
    ASSERT_TRUE(Hidden());
    red = Offer(1);
    red->SetState(true);
    red->OnTapped();
    EXPECT_TRUE(Shown());
    EXPECT_NE(notice_->Showing(), "death.fell");
}

TEST_F(PlayNoticeInLevel, TheLastDeathLeavesTheWordToTheLosePanel) {
    nilo::KillZone* pit = Zone("death.fell");
    ASSERT_TRUE(pit);
    bool lost = false;
    nilo::LevelManager::singleton->OnLevelLost.Add(this, 1, [&] { lost = true; });
    for (int life = 0; life < 10 && !lost; ++life) {
        DieIn(*pit);
        Frames(30);  // the death's delay; the lose panel opens at the last one
        if (!lost) {
            EXPECT_TRUE(Shown());
        }
        Frames(60 * 4);
    }
    nilo::LevelManager::singleton->OnLevelLost.RemoveAll(this);
    ASSERT_TRUE(lost);
    EXPECT_TRUE(Hidden());
}

}  // namespace
