// What each kind of probe box reports, for each kind of thing that comes into it.
#include "placement/PlacementOccupationChecker.h"

#include <string>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "common/GameLayers.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// One box of each kind at height 2, sized by a 2.5-wide sample, each at its own y.
const char* kBoxes = R"(,
  {"id": "sample", "name": "Sample", "position": [0, -100], "components": [{"type": "SpriteRenderer", "sprite": "pf_plate", "drawMode": 1, "size": [2.5, 0.5]}]},
  {"id": "ob", "name": "Obstacle Box", "layer": "Probe", "position": [7, 10], "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "PlacementOccupationChecker", "height": 2, "platformExemplair": "sample"}]},
  {"id": "pb", "name": "Platform Box", "layer": "Probe", "position": [7, 20], "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "PlacementOccupationChecker", "height": 2, "isPlatformsChecker": true, "platformExemplair": "sample"}]},
  {"id": "yb", "name": "Player Box", "layer": "Probe", "position": [7, 30], "components": [{"type": "BoxCollider2D", "isTrigger": true}, {"type": "PlacementOccupationChecker", "height": 2, "isPlayerChecker": true, "platformExemplair": "sample"}]})";

// Loads a level with one box of each kind, at y 10, 20 and 30, and turns the four checker events
// into text in one list. A single list lets the tests check order and number across different
// events, not just whether each was raised. Subscribing only after two frames keeps reports from
// the loading out of it.
class ProbeTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(testsupport::LevelScene(kBoxes)));
        Frames(2);
        PlacementOccupationChecker::OnObstacleInPlacementZoneDetected.Add(this, 1, [this](int h) { seen.push_back("obstacle " + std::to_string(h)); });
        PlacementOccupationChecker::OnFinishDetected.Add(this, 1, [this] { seen.push_back("finish"); });
        PlacementOccupationChecker::OnPlatformDetected_Early.Add(this, 1, [this] { seen.push_back("platform early"); });
        PlacementOccupationChecker::OnPlatformDetected.Add(this, 1, [this](engine::SceneObject* o) { seen.push_back("platform " + o->Name()); });
    }
    // The events are static and the handlers hold this fixture, so each must be removed here.
    // Otherwise the next test's reports would call into a destroyed object.
    void TearDown() override {
        PlacementOccupationChecker::OnObstacleInPlacementZoneDetected.RemoveAll(this);
        PlacementOccupationChecker::OnFinishDetected.RemoveAll(this);
        PlacementOccupationChecker::OnPlatformDetected_Early.RemoveAll(this);
        PlacementOccupationChecker::OnPlatformDetected.RemoveAll(this);
    }
    std::vector<std::string> seen;
};

TEST_F(ProbeTest, BoxesAreSizedFromTheSampleAndStandOverItsSpan) {
    struct Case {
        const char* box;
        engine::Vec2 size;
    };
    for (Case c : {Case{"Obstacle Box", {2.5f, 1}}, Case{"Platform Box", {1.65f, 0.5f}}, Case{"Player Box", {2.0f, 0.5f}}}) {
        auto* box = Get<engine::BoxCollider2D>(c.box);
        EXPECT_NEAR(box->size.x, c.size.x, 1e-5) << c.box;
        EXPECT_NEAR(box->size.y, c.size.y, 1e-5) << c.box;
        // The scene puts the boxes at x 7, yet they are found at 1.25, half the sample's 2.5
        // width: the obstacle box then covers x 0 to 2.5.
        EXPECT_FLOAT_EQ(box->GetTransform().Position().x, 1.25f) << c.box;
    }
}

// Each case drops one object into one box and compares the whole list, so an extra, repeated or
// misordered report fails as well. The platform box, for example, must give its early event before
// the one naming the object, and the player box reports the player through the obstacle event.
TEST_F(ProbeTest, EachBoxKindReportsOnlyWhatItWatches) {
    struct Case {
        float boxY;
        const char* tag;
        bool trigger;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {10, "Deadly", true, {"obstacle 2"}},
        {10, "Finish", true, {"finish"}},
        {10, "Platform", false, {}},  // an obstacle box does not report platforms
        {10, "Player", false, {}},
        {20, "Deadly", true, {"obstacle 2"}},
        {20, "Finish", true, {"finish"}},
        {20, "Platform", false, {"platform early", "platform Intruder"}},
        {20, "Player", false, {}},
        {30, "Player", false, {"obstacle 2"}},
        {30, "Deadly", true, {}},
        {30, "Finish", true, {}},
        {30, "Platform", false, {}},
        {10, "Untagged", false, {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        engine::SceneObject& o = engine->CreateObject("Intruder");
        o.SetTag(c.tag);
        // Every intruder gets the same layer, so the tag is what tells the cases apart. The
        // untagged one on this layer must raise nothing.
        o.SetLayer(GameLayers::Deadly);
        o.GetTransform().SetPosition({1.25f, c.boxY, 0});
        auto* box = o.AddComponent<engine::BoxCollider2D>();
        // Small enough to lie wholly inside even the lowest box: at y 20 it spans 19.9 to 20.1,
        // within 19.75 to 20.25. The other boxes are ten units away and cannot be touched.
        box->size = {0.4f, 0.2f};
        box->SetTrigger(c.trigger);
        Frames(3);
        EXPECT_EQ(seen, c.expected) << c.tag << " in the box at y " << c.boxY;
        engine->Destroy(&o);
        // Lets the intruder go before the next one arrives. Anything reported meanwhile is dropped
        // by the clear at the top of the loop.
        Frames(2);
    }
}

TEST_F(ProbeTest, ReactivatingTheBoxesReportsWhatAlreadyLiesThere) {
    engine::SceneObject& o = engine->CreateObject("Spikes");
    o.SetTag("Deadly");
    o.GetTransform().SetPosition({1.25f, 10, 0});
    o.AddComponent<engine::BoxCollider2D>()->SetTrigger(true);
    Frames(3);
    ASSERT_EQ(seen, std::vector<std::string>{"obstacle 2"});
    Frames(10);
    // Thirteen frames of overlap give one report, so a listener cannot count on being told again
    // while an obstacle stays put.
    EXPECT_EQ(seen.size(), 1u) << "nothing moved: no new report";
    engine::SceneObject* ob = Find("Obstacle Box");
    ob->SetActive(false);
    // Switching off and on with no frame between is enough to make the box report the unmoved
    // spikes a second time.
    ob->SetActive(true);
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"obstacle 2", "obstacle 2"}));
}

}  // namespace
