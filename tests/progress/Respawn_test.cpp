// Checkpoints and the respawn that rewinds the world, on the real engine: Nilo on a real body,
// checkpoints with real triggers scrolling with the world, deaths through the level manager.
#include "progress/RespawnManager.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/render/sprite_renderer.h"
#include "level/KillZone.h"
#include "level/LevelManager.h"
#include "progress/FollowerEffectMover.h"
#include "progress/LifeController.h"
#include "progress/RespawnPoint.h"
#include "progress/progress_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// A checkpoint that scrolls with the world; inactive until the test has placed Nilo.
std::string Checkpoint(const std::string& id, float x, int height, const std::string& fields = "",
                       bool active = false) {
    // The trigger is 6 wide and centred on x, so a checkpoint at 3 covers 0 to 6 and one at 20
    // covers 17 to 23. The id doubles as the name that ReachAt and ScrollUntil look up. fields
    // lands inside the RespawnPoint component, so it must be empty or begin with a comma.
    return R"(,
      {"id": ")" + id + R"(", "name": ")" + id + R"(", "layer": "Trigger", "active": )" + (active ? "true" : "false") +
           R"(, "position": [)" + std::to_string(x) + R"(, 0.5],
       "components": [{"type": "BoxCollider2D", "size": [6, 2], "isTrigger": true}, {"type": "MovableObject"},
                      {"type": "RespawnPoint", "height": )" + std::to_string(height) + fields + "}]}";
}

// Loads a level and records what the level manager announces during a respawn: each world shift in
// offsets, each new path start with its height in the other two lists. Tests usually call Start,
// then ReachAt, then ScrollUntil, and then trigger the death.
class RespawnTest : public testsupport::GameFixture {
protected:
    void Start(const std::string& extra) {
        ASSERT_TRUE(Load(testsupport::ProgressScene(extra)));
        lm = LevelManager::singleton;
        rm = RespawnManager::_singleton;
        nilo = Find("Nilo");
        ASSERT_TRUE(lm && rm && nilo);
        // The listeners are in place before the first frame, and they write to fixture members
        // that a second Start in the same test does not clear.
        lm->OnAddOffsetToAllObjects.Add(this, 1, [this](float o) { offsets.push_back(o); });
        lm->OnNewStartSet.Add(this, 1, [this](engine::Vec3 p, int h) {
            newStarts.push_back(p);
            newStartHeights.push_back(h);
        });
        Frames(1);
    }
    // Puts Nilo at x and lets the checkpoint see her there.
    void ReachAt(float x, const std::string& checkpoint) {
        // She is moved before the checkpoint is switched on, so the distances it stores are
        // measured from this x and not from where she stood earlier.
        nilo->GetTransform().SetPosition({x, 0.5f, 0});
        engine->Find(checkpoint);  // inactive objects are not found by name
        engine::SceneObject* cp = nullptr;
        // Walks over inactive objects too, which is needed because the checkpoint is normally
        // still switched off here.
        engine->ForEachObject([&](engine::SceneObject& o) { if (o.Name() == checkpoint) cp = &o; });
        ASSERT_TRUE(cp);
        cp->SetActive(true);
        // Gives physics time to notice the overlap and the checkpoint time to report it.
        Frames(2);
    }
    // Runs 0.02 s frames (one physics step each) until the object has scrolled to x.
    void ScrollUntil(const std::string& name, float x) {
        engine::SceneObject* o = Find(name);
        // Works for objects that scroll left, towards smaller x, and stops within 0.001 of the
        // target or just past it. The cap of 5000 frames, 100 simulated seconds, ends the loop if
        // the world stands still.
        for (int i = 0; i < 5000 && o->GetTransform().Position().x > x + 1e-3f; ++i) engine->RunFrame(0.02);
    }
    LevelManager* lm = nullptr;
    RespawnManager* rm = nullptr;
    engine::SceneObject* nilo = nullptr;
    std::vector<float> offsets;
    std::vector<engine::Vec3> newStarts;
    std::vector<int> newStartHeights;
};

TEST_F(RespawnTest, TheWorldShiftPutsTheCheckpointAsFarInFrontAsItWasWhenReached) {
    Start(Checkpoint("cp", 3, 1));
    EXPECT_EQ(rm->startPosition, (engine::Vec3{0, 0.5f, 0}));  // moved to the start point
    ReachAt(0.5f, "cp");
    auto* cp = Get<RespawnPoint>("cp");
    ASSERT_EQ(rm->lastRespawnPoint.Get(), cp);
    // Her x of 0.5 less the start point's 0. The shift at respawn is shortened by this amount.
    EXPECT_FLOAT_EQ(rm->playerDelta, 0.5f);
    EXPECT_FLOAT_EQ(cp->metPosition.x, 3);

    lm->SetLevelSpeed(10);
    Seconds(0.6);
    ScrollUntil("cp", -17);  // 20 units scrolled
    ASSERT_NEAR(cp->GetTransform().Position().x, -17, 1e-3);
    // No frame runs between this call and the checks, so the shift, the new start and her own move
    // must all be finished when it returns.
    lm->PlayerDeathHandler(true);

    ASSERT_EQ(offsets.size(), 1u);
    // The checkpoint went from 3 to -17, which is 20 units, less the 0.5 she stood past the start.
    // That puts it at -17 + 19.5 = 2.5, as far ahead of her at 0 as 3 was from 0.5.
    EXPECT_NEAR(offsets[0], 19.5f, 1e-3);
    EXPECT_NEAR(cp->GetTransform().Position().x, 2.5f, 1e-3);
    EXPECT_FLOAT_EQ(nilo->GetTransform().Position().x, 0);
    ASSERT_EQ(newStarts.size(), 1u);
    EXPECT_NEAR(newStarts[0].x, 2.5f, 1e-3);  // no platform: the checkpoint's own place
    EXPECT_EQ(newStartHeights[0], 1);
}

TEST_F(RespawnTest, TheLiftIsOnePointThreePerHeightLevelEitherSideOfTheStart) {
    struct Case {
        int height;
        float lift;
    };
    // The lift is 1.3 times the height without its sign: 2 and -2 both give 2.6, and 0 leaves her
    // on the start point.
    for (Case c : {Case{2, 2.6f}, Case{-2, 2.6f}, Case{1, 1.3f}, Case{0, 0}}) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        // Each case loads a fresh level but shares these lists, so the size check below would
        // count earlier cases without the clearing.
        newStarts.clear();
        newStartHeights.clear();
        Start(Checkpoint("cp", 3, c.height));
        ReachAt(0, "cp");
        lm->PlayerDeathHandler(true);
        EXPECT_NEAR(nilo->GetTransform().Position().y, 0.5f + c.lift, 1e-5);
        ASSERT_EQ(newStartHeights.size(), 1u);
        EXPECT_EQ(newStartHeights[0], c.height);
    }
}

TEST_F(RespawnTest, NoCheckpointReachedMeansNoShiftNoNewStartNoLift) {
    Start("");
    nilo->GetTransform().SetPosition({1.5f, 3, 0});
    EXPECT_FALSE(rm->IsStartPoint());
    lm->PlayerDeathHandler(true);
    // The shift is still announced, with 0, so listeners must cope with an offset that moves
    // nothing.
    EXPECT_EQ(offsets, std::vector<float>{0});
    EXPECT_TRUE(newStarts.empty());
    // She returns from (1.5, 3) to the bare start point.
    EXPECT_EQ(nilo->GetTransform().Position(), (engine::Vec3{0, 0.5f, 0}));
}

TEST_F(RespawnTest, ACheckpointOnAPlatformRestartsThePathWhereThePlatformStoodAtItsHeight) {
    Start(R"(,
      {"id": "plat", "template": "PlatformMedium", "position": [2, 0], "components": [{"type": "Platform", "height": 3}]})" +
          Checkpoint("cp", 3, 1, R"(, "associatedPlatform": "plat")"));
    ReachAt(0.5f, "cp");
    auto* cp = Get<RespawnPoint>("cp");
    // The checkpoint's place less the platform's: (3, 0.5) - (2, 0).
    EXPECT_EQ(cp->platformDeltaPos, (engine::Vec3{1, 0.5f, 0}));
    EXPECT_EQ(cp->height, 1);  // the designer's value until the run starts
    Seconds(0.6);
    // Once the run has started, the platform's height of 3 replaces the 1 given to the checkpoint.
    EXPECT_EQ(cp->height, 3);
    ScrollUntil("cp", -7);
    lm->PlayerDeathHandler(true);
    ASSERT_EQ(newStarts.size(), 1u);
    // Scrolling from 3 to -7 is 10 units, so the shift is 10 - 0.5 = 9.5. The platform, carried
    // from 2 to -8, comes back to 1.5, and that is the new start rather than the checkpoint's own
    // 2.5.
    EXPECT_NEAR(newStarts[0].x, 1.5f, 1e-3);
    EXPECT_NEAR(newStarts[0].y, 0, 1e-5);
    EXPECT_EQ(newStartHeights[0], 3);
    // The lift follows the platform's height too: 3 * 1.3 = 3.9.
    EXPECT_NEAR(nilo->GetTransform().Position().y, 0.5f + 3.9f, 1e-5);
}

TEST_F(RespawnTest, ACheckpointIsReachedOnceAndALaterOneReplacesIt) {
    Start(Checkpoint("cp1", 3, 1) + Checkpoint("cp2", 20, 2));
    std::vector<std::string> reached;
    rm->OnRespawnPointReached.Add(this, 1, [&](RespawnPoint* p) { reached.push_back(p->Object().Name()); });
    ReachAt(0.5f, "cp1");
    // Well outside cp1, which covers 0 to 6, so coming back would count as a fresh entry if the
    // trigger were still on.
    nilo->GetTransform().SetPosition({-10, 0.5f, 0});
    Frames(3);
    nilo->GetTransform().SetPosition({0.5f, 0.5f, 0});
    Frames(3);  // back inside cp1: its trigger is off
    EXPECT_EQ(reached, std::vector<std::string>{"cp1"});
    ReachAt(20, "cp2");
    EXPECT_EQ(reached, (std::vector<std::string>{"cp1", "cp2"}));
    EXPECT_EQ(rm->lastRespawnPoint->Object().Name(), "cp2");
}

TEST_F(RespawnTest, TheFollowerGoesBackToItsStart) {
    Start(R"(,
      {"id": "tornado", "name": "Tornado!", "position": [-4, 1], "components": [{"type": "MovableObject"}]})" +
          Checkpoint("cp", 3, 1));
    ReachAt(0.5f, "cp");
    Seconds(0.6);
    ScrollUntil("cp", -5);
    engine::SceneObject* tornado = Find("Tornado!");
    // The world moved 8 units, which takes the follower from -4 to about -12.
    EXPECT_LT(tornado->GetTransform().Position().x, -10);
    lm->PlayerDeathHandler(true);
    // The shift alone, 8 - 0.5 = 7.5, would leave it at about -4.5. Landing exactly on -4 shows
    // that its position is restored separately.
    EXPECT_EQ(tornado->GetTransform().Position(), (engine::Vec3{-4, 1, 0}));
}

TEST_F(RespawnTest, ASecondRespawnManagerRemovesItself) {
    Start(R"(, {"id": "rm2", "name": "Second", "components": [{"type": "RespawnManager"}]})");
    Frames(1);
    EXPECT_EQ(RespawnManager::_singleton, rm);
    // The extra component is removed but its object remains, so the name can still be looked up.
    EXPECT_EQ(Find("Second")->GetComponent<RespawnManager>(), nullptr);
    lm->PlayerDeathHandler(true);
    EXPECT_EQ(offsets.size(), 1u);  // one shift, from the one manager
}

TEST_F(RespawnTest, TheCheckpointTemplateLightsItsLanternWhenReached) {
    Start(R"(, {"id": "cp", "template": "Checkpoint", "position": [3, 0]})");
    auto* light = Find("Light")->GetComponent<engine::SpriteRenderer>();
    Seconds(0.3);
    EXPECT_LT(light->color.a, 0.3f);  // dark while she is away
    // ReachAt is not needed here, because the template is active from loading and she simply moves
    // into its trigger.
    nilo->GetTransform().SetPosition({3, 0.5f, 0});
    Seconds(1);
    EXPECT_TRUE(Find("Checkpoint")->GetComponent<engine::Animator>()->GetBool("isActivated"));
    EXPECT_GT(light->color.a, 0.8f);
    EXPECT_EQ(rm->lastRespawnPoint->Object().Name(), "Checkpoint");
    nilo->GetTransform().SetPosition({-5, 0.5f, 0});
    Seconds(1);
    EXPECT_GT(light->color.a, 0.8f);  // it never goes back off
}

TEST_F(RespawnTest, TheFollowerApproachesInItsZoneAndBacksOffAlongTheSamePath) {
    int shown = 0;
    // Added before Start so that a show raised during loading would be counted as well.
    FollowerEffectMover::OnFollwerShow.Add(this, 1, [&] { ++shown; });
    Start(R"(, {"id": "zone", "template": "FollowerTornado", "position": [8, 0]})");
    auto* anim = Find("Tornado!")->GetComponent<engine::ClipPlayer>();
    Frames(2);
    EXPECT_FALSE(anim->Enabled());  // waits until she comes near
    nilo->GetTransform().SetPosition({8, 0.5f, 0});
    Seconds(0.75);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(anim->IsPlaying("FoillowerMove"));
    const float ahead = anim->NormalizedTime("FoillowerMove");
    // A range instead of an exact value: after 0.75 s the approach must be under way but neither
    // just begun nor nearly done.
    EXPECT_GT(ahead, 0.3f);
    EXPECT_LT(ahead, 0.7f);
    Seconds(1);  // the approach has ended
    nilo->GetTransform().SetPosition({0, 0.5f, 0});
    Seconds(0.3);
    const float back = anim->NormalizedTime("FoillowerMove");
    // Leaving the zone runs the same clip from 1 down towards 0, so shortly afterwards the time is
    // a little under 1. A restart from the beginning would give a small value and fail the next
    // check.
    EXPECT_LT(back, 1.0f);  // from the end, backwards
    EXPECT_GT(back, 0.7f);
    // Backing off does not announce the follower again.
    EXPECT_EQ(shown, 1);
    // The event is static and outlives the test, while the listener holds a reference to the local
    // counter, so it has to be removed here.
    FollowerEffectMover::OnFollwerShow.RemoveAll(this);
}

TEST_F(RespawnTest, DyingFourTimesWithThreeLivesLosesTheLevelAfterThreeRespawnsAtTheLastCheckpoint) {
    // A kill zone scrolling toward her; each respawn rewinds it to where it stood when she
    // reached the first checkpoint, so she meets it again.
    Start(Checkpoint("cp0", 0, 1, "", true) + R"(,
      {"id": "spike", "name": "Spike", "layer": "Deadly", "position": [6, 0.5],
       "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true}, {"type": "MovableObject"},
                      {"type": "KillZone"}]})");
    // Collects touches, respawns and the loss in one list, so that the final comparison checks
    // their order as well as their number.
    std::vector<std::string> events;
    KillZone::OnKilled.Add(this, 2, [&](bool) { events.push_back("touch"); });
    lm->OnPlayerRespawn.Add(this, 2, [&] { events.push_back("respawn"); });
    lm->OnLevelLost.Add(this, 2, [&] { events.push_back("lost"); });
    auto* lives = Get<LifeController>("Lives");
    std::vector<float> spikeAfterRespawn;
    // Ends at the loss, or after 2400 frames if the loss never comes.
    for (int i = 0; i < 60 * 40 && (events.empty() || events.back() != "lost"); ++i) {
        size_t before = offsets.size();
        Frames(1);
        // A longer offsets list means that a respawn shifted the world during this frame, so the
        // spike is sampled before it scrolls on. The fourth death brings no shift, hence three
        // samples.
        if (offsets.size() != before) spikeAfterRespawn.push_back(Find("Spike")->GetTransform().Position().x);
    }
    // Removed before the checks, because this static event would otherwise keep a reference to the
    // local list after the test.
    KillZone::OnKilled.RemoveAll(this);
    EXPECT_EQ(events, (std::vector<std::string>{"touch", "respawn", "touch", "respawn", "touch", "respawn", "touch", "lost"}));
    EXPECT_EQ(lives->CurLifes(), 0);
    EXPECT_EQ(recorder->Result().deaths, 4);
    EXPECT_EQ(recorder->Result().outcome, "lost");
    ASSERT_EQ(spikeAfterRespawn.size(), 3u);
    for (float x : spikeAfterRespawn) EXPECT_NEAR(x, 6, 1e-3);  // back where it stood at the start
}

}  // namespace
