// Speed and blocker boosts, and the flames that flare up, in the real engine with real triggers.
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/PlacementOccupationChecker.h"
#include "placement/Platform.h"
#include "level/PlatformSet.h"
#include "platforms/BlockerBoost.h"
#include "platforms/SpeedBoosts.h"
#include "platforms/platform_fixture.h"

using namespace nilo;

namespace {

// Pick-ups start out of reach and are moved onto Nilo, so a test decides the exact moment of
// contact without having to steer her.
class BoostTest : public testsupport::PlatformFixture {
protected:
    // Puts a pick-up on Nilo; the trigger reports her in the next physics step.
    void Touch(engine::SceneObject* pickUp) { pickUp->GetTransform().SetPosition(NiloAt()); }
    // The spot is far from where Nilo stands, and Place stops the copy from scrolling, so it
    // cannot drift into her before Touch.
    engine::SceneObject* Parked(const std::string& templateName) { return Place(templateName, {-40, 8, 0}); }
};

// Both lists must be in ascending time order: the test walks each of them once, and the game clock
// cannot go back for an earlier entry.
struct SpeedCase {
    const char* name;
    std::vector<double> takenAt;                      // game seconds at which a boost of 1.5 is touched
    std::vector<std::pair<double, float>> expected;  // level speed at game seconds
};

class SpeedBoostTimeline : public BoostTest, public ::testing::WithParamInterface<SpeedCase> {};

// A boost multiplies the current speed by 1.5 and takes its own factor out again five seconds
// after it was touched. Taken at 1 s and 3 s, two boosts give 2.5, 3.75, 5.625, then 3.75 at 6 s
// and 2.5 at 8 s.
TEST_P(SpeedBoostTimeline, SpeedFollowsTheRunningBoosts) {
    const SpeedCase& c = GetParam();
    ASSERT_FLOAT_EQ(lm->LevelSpeed(), 2.5f);
    std::vector<engine::SceneObject*> boosts;
    // There is one pick-up per touch, because a taken one switches its trigger off and could not
    // serve twice.
    for (size_t i = 0; i < c.takenAt.size(); ++i) boosts.push_back(Parked("SpeedBoost"));
    size_t next = 0;
    for (auto [at, speed] : c.expected) {
        while (Now() < at) {
            // The touch comes before the frame is run, so that frame's physics can already report
            // it. The first sample, 0.1 s after a touch, leaves several frames for this.
            if (next < c.takenAt.size() && Now() >= c.takenAt[next]) Touch(boosts[next++]);
            Frames(1);
        }
        EXPECT_FLOAT_EQ(lm->LevelSpeed(), speed) << c.name << " at " << at << " s";
    }
}

// Samples at 5.95 and 6.1 enclose the end of a boost taken at 1 s. The last sample, about three
// seconds after the final end, would show a factor that was taken out twice.
INSTANTIATE_TEST_SUITE_P(
    Boosts, SpeedBoostTimeline,
    ::testing::Values(SpeedCase{"one", {1.0}, {{1.1, 3.75f}, {5.95, 3.75f}, {6.1, 2.5f}, {9.0, 2.5f}}},
                      SpeedCase{"two compounding",
                                {1.0, 3.0},
                                {{1.1, 3.75f}, {2.95, 3.75f}, {3.1, 5.625f}, {5.95, 5.625f}, {6.1, 3.75f},
                                 {7.95, 3.75f}, {8.1, 2.5f}, {11.0, 2.5f}}}),
    [](const auto& info) { return info.param.name[0] == 'o' ? std::string("One") : std::string("TwoCompounding"); });

class SpeedBoostRespawn : public BoostTest, public ::testing::WithParamInterface<bool> {};

// The parameter decides whether the pick-up itself returns. The speed must drop back in both
// cases.
TEST_P(SpeedBoostRespawn, RespawnEndsTheBoostAtOnceAndRestoresThePickUpOnlyWhenAsked) {
    const bool restore = GetParam();
    engine::SceneObject* boost = Parked("SpeedBoost");
    boost->GetComponent<SpeedBoosts>()->isRestoreOnRespawn = restore;
    engine::SceneObject* orb = &boost->GetTransform().Find("Orb")->Object();
    auto* trigger = boost->GetComponent<engine::Collider>();

    RunUntil(1.0);
    Touch(boost);
    RunUntil(1.1);
    ASSERT_FLOAT_EQ(lm->LevelSpeed(), 3.75f);
    EXPECT_FALSE(orb->ActiveSelf());
    EXPECT_FALSE(trigger->Enabled());

    RunUntil(4.0);
    // The handler is called directly and the checks follow without a frame in between, so the
    // boost has to end within this call and not at the next update.
    lm->PlayerDeathHandler(true);
    EXPECT_FLOAT_EQ(lm->LevelSpeed(), 2.5f) << "the boost ends inside the respawn";
    EXPECT_EQ(orb->ActiveSelf(), restore);
    EXPECT_EQ(trigger->Enabled(), restore);

    // The boost's own end would have come at 6 s: it must not undo the speed a second time, and a
    // second respawn without a running boost changes nothing.
    RunUntil(7.0);
    // Taking the factor out once too often would leave 2.5 / 1.5, about 1.67, instead of 2.5.
    lm->PlayerDeathHandler(true);
    EXPECT_FLOAT_EQ(lm->LevelSpeed(), 2.5f);

    // Touch reads Nilo's position anew, so it still hits her if the respawn has moved her.
    Touch(boost);
    RunUntil(7.2);
    EXPECT_FLOAT_EQ(lm->LevelSpeed(), restore ? 3.75f : 2.5f) << "a hidden pick-up cannot be taken";
}

INSTANTIATE_TEST_SUITE_P(Boosts, SpeedBoostRespawn, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Restored" : "StaysHidden"; });

// Taken at 1 s, the boost is due to end at 6 s of game time. A timer running on real time would
// have spent one second of play and three of pause by 2 s, and would end at 3 s.
TEST_F(BoostTest, APauseInTheMiddleOfASpeedBoostDoesNotUseItUp) {
    engine::SceneObject* boost = Parked("SpeedBoost");
    RunUntil(1.0);
    Touch(boost);
    RunUntil(2.0);
    ASSERT_FLOAT_EQ(lm->LevelSpeed(), 3.75f);
    engine->SetTimeScale(0);  // three seconds of a paused game, as on the pause panel
    // Frames are counted here because RunUntil waits for the game clock, which stands still at
    // time scale 0, and would not return.
    Frames(180);
    engine->SetTimeScale(1);
    RunUntil(5.9);
    EXPECT_FLOAT_EQ(lm->LevelSpeed(), 3.75f) << "five seconds of play, the pause not counted";
    RunUntil(6.1);
    EXPECT_FLOAT_EQ(lm->LevelSpeed(), 2.5f);
}

// Multiplying by 0 would stop the level, and no division could bring 2.5 back. Six seconds outlast
// a normal boost, so the check covers its end as well as its start.
TEST_F(BoostTest, AFactorThatIsNotPositiveLeavesTheSpeedAloneAndSaysSo) {
    engine::LogCapture log;
    engine::SceneObject* boost = Parked("SpeedBoost");
    boost->GetComponent<SpeedBoosts>()->speedfactor = 0;
    Touch(boost);
    Seconds(6);
    EXPECT_FLOAT_EQ(lm->LevelSpeed(), 2.5f);
    EXPECT_TRUE(log.Contains("SpeedBoosts on 'SpeedBoost(Clone)': speedfactor 0 is not a positive number")) << log.Text();
}

TEST_F(BoostTest, FlamesGrowEightTimesThenSnapBack) {
    engine::SceneObject* fire = Parked("FireEatingFX");
    auto* flames = fire->GetTransform().Find("Flames")->Object().GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(flames);
    Frames(2);
    Touch(fire);
    // The list holds a value only when it differs from the one before. The final return to 1 is
    // therefore recorded although the list also starts with 1.
    std::vector<float> seen{flames->sizeMultiplierX};
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(flames->sizeMultiplierX, flames->sizeMultiplierY);
        if (flames->sizeMultiplierX != seen.back()) seen.push_back(flames->sizeMultiplierX);
    }
    ASSERT_EQ(seen.size(), 10u) << "1, eight raises, back to 1";
    // One raise adds about 0.133, so the eighth reaches about 2.07 before the size drops back.
    const float step = 0.02f / 0.15f;
    for (int k = 1; k <= 8; ++k) EXPECT_NEAR(seen[k], 1 + k * step, 1e-4) << "raise " << k;
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

// The strip of three offers, heights 1 to 3, with a blocker boost parked beside the level.
class BlockerTest : public BoostTest {
protected:
    // The strip must be in extraObjects before the base SetUp, which loads the scene from that
    // string. The offer at index i of offers has height i + 1.
    void SetUp() override {
        extraObjects = R"(, {"id": "strip", "name": "Strip", "components": [{"type": "ElementSetPlacerUI", "placementPosition": [100, 0, 0]}]})";
        BoostTest::SetUp();
        strip = Get<ElementSetPlacerUI>("Strip");
        for (int h = 1; h <= 3; ++h) {
            engine::SceneObject* p = Place("PlatformMedium", {0, 40, 0});
            offers.push_back(p->GetComponent<Platform>());
            lm->platformSet->AddOneElementToList(p, h);
        }
        strip->Init();
        blocker = Parked("BlockerBoost");
        // The marker is looked up while it is still a child of the pick-up. During a block it
        // hangs under the blocked offer, where this search would not find it.
        marker = &blocker->GetTransform().Find("BlockIndicator")->Object();
        Frames(2);
    }
    // This lists offers that are not selectable for whatever reason, so it stands for the boost's
    // choice only while nothing else has changed their state.
    std::vector<Platform*> Blocked() const {
        std::vector<Platform*> out;
        for (Platform* p : offers)
            if (!p->IsSelectable()) out.push_back(p);
        return out;
    }
    ElementSetPlacerUI* strip = nullptr;
    std::vector<Platform*> offers;
    engine::SceneObject* blocker = nullptr;
    engine::SceneObject* marker = nullptr;
};

// The boost picks its offer at random, so the test finds out which one it was and works from
// there.
TEST_F(BlockerTest, TheBlockedOfferStaysRedThroughPullsAndReportsUntilTheBoostEnds) {
    Touch(blocker);
    Frames(3);
    const std::vector<Platform*> blocked = Blocked();
    ASSERT_EQ(blocked.size(), 1u);
    Platform* red = blocked.front();
    EXPECT_EQ(red->backgrSprite->color, red->blockedColor);
    ASSERT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(marker->GetTransform().Parent(), &red->GetTransform()) << "the padlock follows its offer";
    const engine::Vec3 centre = red->GetPlatformCenter(), at = marker->GetTransform().Position();
    EXPECT_NEAR(at.x, centre.x, 1e-4);
    EXPECT_NEAR(at.y, centre.y, 1e-4);

    // Taking another offer and the probe's reports free the other offers, never the random one.
    int other = 0;
    while (offers[other] == red) ++other;
    // Heights start at 1 and indices at 0: if the red offer is index 0, other is 1 and height 2 is
    // pulled.
    lm->platformSet->PullPlatform(other + 1);
    EXPECT_FALSE(red->IsSelectable());
    PlacementOccupationChecker::OnPlatformDetected_Early.Raise();
    EXPECT_FALSE(red->IsSelectable());
    Seconds(2);
    EXPECT_FALSE(red->IsSelectable());

    // With the two seconds before, this makes 5.2 s and passes the end of the five-second block.
    Seconds(3.2);
    EXPECT_TRUE(red->IsSelectable()) << "freed when the 5 s are over";
    EXPECT_EQ(red->backgrSprite->color, red->selectableColor);
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(BlockerTest, ARespawnEndsTheBlockAtOnce) {
    Touch(blocker);
    Frames(3);
    // The block must be in place first, or the empty list after the respawn would prove nothing.
    ASSERT_EQ(Blocked().size(), 1u);
    Seconds(2);
    lm->PlayerDeathHandler(true);
    EXPECT_TRUE(Blocked().empty());
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_TRUE(blocker->GetComponent<engine::Collider>()->Enabled()) << "this pick-up comes back at a respawn";
}

TEST_F(BlockerTest, AnOfferLaidInTheWorldMeanwhileIsLeftAloneWhenTheBlockEnds) {
    Touch(blocker);
    Frames(3);
    ASSERT_EQ(Blocked().size(), 1u);
    // Each height holds a single offer here, so pulling the red one's height must return the red
    // one itself.
    Platform* red = Blocked().front();
    // The respawn lays the front platform of a row before the boosts hear of it: here, the red one.
    ASSERT_EQ(lm->platformSet->PullPlatform(red->height), &red->Object());
    // Set by hand, this is the state of a platform laid in the world. It is unselectable just like
    // a blocked offer, so the end of the boost must tell the two apart by something other than
    // selectability.
    red->isMoving = true;
    red->IsSelectable(false);
    lm->PlayerDeathHandler(true);
    EXPECT_FALSE(red->IsSelectable()) << "a laid platform must not become a tappable offer";
    EXPECT_EQ(red->backgrSprite->color, red->defaultBackgrColor) << "it keeps its world look";
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(BlockerTest, WithNoSelectableOfferNothingIsBlockedOrMarked) {
    // SetState(true) leaves the three offers unselectable, so the boost finds no candidate. They
    // must still be so after its five seconds.
    for (Platform* p : offers) p->SetState(true);
    Touch(blocker);
    Frames(3);
    EXPECT_FALSE(marker->ActiveSelf());
    Seconds(5.2);
    EXPECT_EQ(Blocked().size(), 3u) << "the end of the boost frees nothing it did not block";
}

}  // namespace
