// The selection strip: slot refills, blocks and what lifts them, the blocker's random pick, the finish,
// and the strip camera's framing.
#include "placement/ElementSetPlacerUI.h"

#include <map>
#include <set>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "placement/AspectRatioController.h"
#include "placement/PlacementOccupationChecker.h"
#include "placement/PlatformSelectorCamera.h"
#include "placement_fixture.h"

using namespace nilo;
using testsupport::kThreeRows;

namespace {

// Checks the selection strip through the platforms at the front of its three rows. Each test taps,
// blocks or returns a platform, lets frames or game time pass, and then looks at which platform
// stands in a row's slot and whether it can be selected. Blocks come from probe events or straight
// from SetState(true), while the random blocker keeps a block of its own that the ordinary
// unblocking events leave alone. Laid platforms come back by being moved onto the Platform Reuser,
// whose trigger needs a few frames to report them. The last test turns to the strip camera.
class StripTest : public testsupport::PlacementTest {
protected:
    void SetUp() override { Level(kThreeRows); }
    // Slots stand two units apart above y 100, so height 2 is at (100, 104, -1).
    engine::Vec3 Slot(int h) { return {100, 100 + 2.0f * h, -1}; }
};

TEST_F(StripTest, TakingAnOfferFreesTheOthersAtOnceAndRefillsItsSlotATenthLater) {
    // Passing true blocks an offer, so heights 1 and 3 start out unselectable and only the tap on
    // height 2 can free them.
    Front(1)->SetState(true);
    Front(3)->SetState(true);
    Platform* taken = Front(2);
    // The second platform in the row is the one that must move up; a row with just one would leave
    // nothing to watch, and the assertion below stops the test.
    Platform* next = (*Pool().GetList(2)).size() > 1 ? (*Pool().GetList(2))[1]->GetComponent<Platform>() : nullptr;
    ASSERT_TRUE(next);
    taken->OnTapped();
    EXPECT_EQ(Selectable(), (std::map<int, bool>{{1, true}, {2, true}, {3, true}}));
    EXPECT_NE(next->GetTransform().Position(), Slot(2)) << "the slot stays empty for a moment";
    Seconds(0.05);
    EXPECT_NE(next->GetTransform().Position(), Slot(2));
    // Together with the first wait this makes 0.12 s, just past the tenth of a second.
    Seconds(0.07);
    EXPECT_EQ(next->GetTransform().Position(), Slot(2));
}

TEST_F(StripTest, AFrozenGameHoldsTheRefillBack) {
    Platform* next = (*Pool().GetList(2))[1]->GetComponent<Platform>();
    engine->SetTimeScale(0);
    Front(2)->OnTapped();
    // Five times the refill delay goes by, but at time scale 0 none of it counts.
    Seconds(0.5);
    EXPECT_NE(next->GetTransform().Position(), Slot(2)) << "the tenth of a second is game time";
    engine->SetTimeScale(1);
    Seconds(0.12);
    EXPECT_EQ(next->GetTransform().Position(), Slot(2));
}

TEST_F(StripTest, AChangeInOneRowPutsEveryRowsFrontInItsSlot) {
    Platform* next = (*Pool().GetList(1))[1]->GetComponent<Platform>();
    lm->platformSet->PullPlatform(1);  // its slot refills a tenth of a second later...
    ASSERT_NE(next->GetTransform().Position(), Slot(1));
    // ...unless a row changes meanwhile: a platform comes back to height 2.
    Platform* laid = Front(2);
    laid->OnTapped();
    // The tapped platform gets a frame as a laid one before it is moved onto the reuser.
    Frames(1);
    laid->GetTransform().SetPosition(Find("Platform Reuser")->GetTransform().Position());
    Frames(2);
    // Being last in row 2 proves that the return has taken place, so the next check really follows
    // a row change.
    ASSERT_EQ(Pool().GetList(2)->back().Get(), &laid->Object());
    // Only three frames have run since the pull, with no wait for the timed refill.
    EXPECT_EQ(next->GetTransform().Position(), Slot(1));
}

TEST_F(StripTest, APlatformReturnedToAnEmptyHeightIsOfferedAtOnce) {
    // Empty height 3 (its only waiting platforms laid), then let a laid one come back.
    Platform* laid = nullptr;
    // Each tap takes the front platform out of the row, so the loop ends when Front(3) gives null,
    // and laid is then the last one taken.
    while (Platform* f = Front(3)) {
        f->OnTapped();
        laid = f;
        Frames(1);
    }
    ASSERT_TRUE(laid);
    ASSERT_EQ(Pool().GetListCount(3), 0);
    laid->GetTransform().SetPosition(Find("Platform Reuser")->GetTransform().Position());
    Frames(2);  // the reuser's trigger reports after the next step
    EXPECT_EQ(Front(3), laid);
    EXPECT_EQ(laid->GetTransform().Position(), Slot(3));
    EXPECT_TRUE(laid->IsSelectable());
    // A laid platform looks different from an offered one, so the return has to restore colour,
    // sprites and width as well as position.
    EXPECT_EQ(laid->backgrSprite->color, laid->selectableColor);
    EXPECT_FALSE(laid->isMoving);
    // In the strip look again: the plate alone, at the strip's width.
    EXPECT_FALSE(laid->mainSprite->Enabled());
    EXPECT_FLOAT_EQ(laid->backgrSprite->Width(), laid->placementSizeX);
}

TEST_F(StripTest, AReturnedPlatformWaitsAtTheReuserWhileOthersOfItsHeightWait) {
    Seconds(0.6);  // the run is under way: laid platforms scroll
    ASSERT_TRUE(lm->IsLevelStart() && !lm->IsWorldIdle());
    Platform* laid = Front(1);
    laid->OnTapped();
    Frames(1);
    // This second platform stays laid and serves as the control: its movement shows that the world
    // is scrolling while the pooled one stands still.
    Platform* other = Front(2);
    other->OnTapped();
    Frames(1);
    const engine::Vec3 reuser = Find("Platform Reuser")->GetTransform().Position();
    laid->GetTransform().SetPosition(reuser);
    Frames(2);
    EXPECT_EQ(Pool().GetList(1)->back().Get(), &laid->Object());
    // The platform may scroll a little between being placed and being reported, so x has a
    // tolerance; y is not compared.
    EXPECT_NEAR(laid->GetTransform().Position().x, reuser.x, 0.11f) << "pooled at the reuser's next report";
    const engine::Vec3 pooledAt = laid->GetTransform().Position();
    const float otherX = other->GetTransform().Position().x;
    Frames(20);
    EXPECT_LT(other->GetTransform().Position().x, otherX - 0.5f) << "a laid platform scrolls meanwhile";
    EXPECT_EQ(laid->GetTransform().Position(), pooledAt) << "it no longer scrolls";
}

TEST_F(StripTest, ObstacleBlocksLastUntilAPullAPlatformReportOrARespawn) {
    struct Lift {
        const char* what;
        void (*lift)(StripTest&);
    };
    const Lift lifts[] = {
        {"pull", [](StripTest& t) { t.Front(1)->OnTapped(); }},
        {"platform report", [](StripTest&) { PlacementOccupationChecker::OnPlatformDetected_Early.Raise(); }},
        {"respawn", [](StripTest& t) { t.lm->SetNewStart({10, -2, 0}, 1); }},
        // No platform of that height to lay, so no pull frees the offers: the respawn itself does.
        {"respawn laying nothing", [](StripTest& t) { t.lm->SetNewStart({10, -2, 0}, 7); }},
    };
    for (const Lift& l : lifts) {
        PlacementOccupationChecker::OnObstacleInPlacementZoneDetected.Raise(3);
        ASSERT_FALSE(Front(3)->IsSelectable()) << l.what;
        EXPECT_EQ(Front(3)->backgrSprite->color, Front(3)->blockedColor);
        Frames(2);
        EXPECT_FALSE(Front(3)->IsSelectable()) << "a block holds by itself: " << l.what;
        l.lift(*this);
        EXPECT_TRUE(Front(3)->IsSelectable()) << l.what;
        EXPECT_EQ(Front(3)->backgrSprite->color, Front(3)->selectableColor) << l.what;
        Seconds(0.2);
    }
}

TEST_F(StripTest, TheBlockersPickIsAmongSelectableOffersAndOutlastsEveryUnblock) {
    // With height 2 blocked, the blocker can choose only between heights 1 and 3.
    Front(2)->SetState(true);
    std::set<int> picked;
    for (int second = 0; second < 12; ++second) {
        // Each round lies in a different whole second, so twelve seeds are tried and both heights
        // should turn up.
        engine->GetClock().realtime = second + 0.5;
        engine::Transform* t = strip->BlockRandomPlatform();
        ASSERT_TRUE(t);
        const int h = t->Object().GetComponent<Platform>()->height;
        picked.insert(h);
        EXPECT_FALSE(Front(h)->IsSelectable());
        strip->UnBlockRandomPlatform();
        // Height 2 is blocked anew after every unblock, so each round starts with the same two
        // candidates.
        Front(2)->SetState(true);
    }
    EXPECT_EQ(picked, (std::set<int>{1, 3}));

    // Within one second of real time every call draws from the same seed.
    engine->GetClock().realtime = 7.1;
    const engine::Transform* first = strip->BlockRandomPlatform();
    strip->UnBlockRandomPlatform();
    // The same seed gives the same pick only from the same candidates, so height 2 must be out
    // again. Times 7.1 and 7.9 both lie in second 7.
    Front(2)->SetState(true);
    engine->GetClock().realtime = 7.9;
    EXPECT_EQ(strip->BlockRandomPlatform(), first);

    // It stays red through a pull, a platform report and a respawn.
    Platform* blocked = first->Object().GetComponent<Platform>();
    // The pull must come from the row the blocker did not pick: if it holds height 1, height 3 is
    // tapped. Tapping the blocked row would disturb the very platform being watched.
    const int other = blocked->height == 1 ? 3 : 1;
    Front(other)->OnTapped();
    PlacementOccupationChecker::OnPlatformDetected_Early.Raise();
    lm->SetNewStart({10, -2, 0}, 9);
    EXPECT_FALSE(blocked->IsSelectable());
    // Height 2 had an ordinary block, so finding it free shows that the events did lift blocks and
    // passed over only the random one.
    EXPECT_TRUE(Front(2)->IsSelectable());
    strip->UnBlockRandomPlatform();
    EXPECT_TRUE(blocked->IsSelectable());
    EXPECT_FALSE(strip->randomlyBlockedPlatform);
}

TEST_F(StripTest, WithNoSelectableOfferTheBlockerFindsNothing) {
    for (int h = 1; h <= 3; ++h) Front(h)->SetState(true);
    EXPECT_EQ(strip->BlockRandomPlatform(), nullptr);
    strip->UnBlockRandomPlatform();  // nothing remembered: nothing happens
    EXPECT_FALSE(Front(1)->IsSelectable());
}

TEST_F(StripTest, TheFinishClosesTheStripAndARespawnOpensItAgain) {
    PlacementOccupationChecker::OnFinishDetected.Raise();
    // The lookup by name finds no camera while the strip is closed, so null stands for closed
    // here.
    EXPECT_EQ(engine::Camera::FindByName("Platform Camera"), nullptr);
    lm->SetNewStart({10, -2, 0}, 1);
    EXPECT_NE(engine::Camera::FindByName("Platform Camera"), nullptr);
}

// --- cameras -------------------------------------------------------------------------------

TEST_F(StripTest, TheStripCameraKeepsTheStripsRightEdgeOnScreen) {
    auto* framing = Get<PlatformSelectorCamera>("Platform Camera");
    auto* cam = Get<engine::Camera>("Platform Camera");
    const engine::PixelSize screen = engine::ScreenSizeOf(*engine);
    // Framed by the rig: the point platformWidth right of the base point lands on the right edge.
    const engine::Vec3 edge = cam->WorldToScreenPoint(strip->placementPosition + engine::Vec3{framing->platformWidth, 0, 0});
    EXPECT_NEAR(edge.x, static_cast<float>(screen.w), 0.01f);
    // An edge 40 pixels beyond the screen (with the camera where the offset puts it) moves the
    // camera by exactly that; an edge inside moves nothing.
    const float unitsPerPixel = 2 * cam->orthographicSize / static_cast<float>(screen.h);
    for (float beyond : {40.0f, -100.0f}) {
        framing->offset.y -= framing->addYOffset;
        const engine::Vec3 framed = strip->placementPosition + framing->offset;
        cam->GetTransform().SetPosition(framed);
        const float baseX = cam->WorldToScreenPoint(strip->placementPosition).x;
        // The width is chosen so that the strip's edge lands a set number of pixels from the
        // screen's edge. On a 1280 wide screen with the base point at pixel 1000, 40 beyond gives
        // 320 pixels' worth of units and -100 gives 180.
        framing->platformWidth = (static_cast<float>(screen.w) + beyond - baseX) * unitsPerPixel;
        framing->OnFirstActive();
        const float moved = cam->GetTransform().Position().x - framed.x;
        EXPECT_NEAR(moved, beyond > 0 ? beyond * unitsPerPixel : 0.0f, 1e-3f) << beyond;
        EXPECT_FLOAT_EQ(cam->GetTransform().Position().y, framed.y);
    }
}

}  // namespace
