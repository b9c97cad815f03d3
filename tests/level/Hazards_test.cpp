// Kill zones and the finish react to the character only.
#include <string>
#include <vector>

#include "engine/ui/ui_text.h"
#include "level/FinishTrigger.h"
#include "level/KillZone.h"
#include "level/LevelManager.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

class HazardsTest : public testsupport::GameFixture {
protected:
    void LoadWith(const std::string& zoneFields, const std::string& intruderTag) {
        ASSERT_TRUE(Load(testsupport::LevelScene(std::string(R"(,
          {"id": "zone", "name": "Zone", "layer": "Deadly", "position": [3, 0.5],
           "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "KillZone")") +
            zoneFields + R"(}, {"type": "MovableObject"}]},
          {"id": "finish", "name": "Finish", "layer": "Trigger", "position": [9, 0.5],
           "components": [{"type": "BoxCollider2D", "size": [1, 4], "isTrigger": true}, {"type": "FinishTrigger"},
                          {"type": "MovableObject"}]},
          {"id": "crate", "name": "Crate", "tag": ")" + intruderTag + R"(", "position": [3, 3],
           "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})")));
        LevelManager::singleton->OnPlayerDie.Add(this, 1, [this](bool o) {
            events.push_back(std::string("die:") + (o ? "1" : "0") + "@" + std::to_string(engine->GetClock().frameCount));
            LevelManager::singleton->PlayerDeathHandler(true);
        });
        LevelManager::singleton->OnLevelFinish.Add(this, 1, [this] { events.push_back("finish"); });
        KillZone::OnKilled.Add(this, 1, [this](bool o) {
            events.push_back(std::string("killed:") + (o ? "1" : "0") + "@" + std::to_string(engine->GetClock().frameCount));
        });
    }
    void TearDown() override { KillZone::OnKilled.RemoveAll(this); }
    std::vector<std::string> events;
};

TEST_F(HazardsTest, WindZoneKillsAndTheDeathFollowsAQuarterSecondLater) {
    LoadWith(R"(, "isObstacle": false)", "Untagged");
    Seconds(0.52);
    for (int i = 0; i < 120 && events.size() < 2; ++i) Frames(1);
    ASSERT_EQ(events.size(), 2u) << "the world should carry the zone onto Nilo";
    const int killed = std::stoi(events[0].substr(events[0].find('@') + 1));
    const int died = std::stoi(events[1].substr(events[1].find('@') + 1));
    EXPECT_EQ(events[0].substr(0, 8), "killed:0");
    EXPECT_EQ(events[1].substr(0, 5), "die:0");
    EXPECT_EQ(died - killed, 15);  // 0.25 s of frames of 1/60 s
}

TEST_F(HazardsTest, OtherObjectsTouchingAZoneOrTheFinishCauseNothing) {
    LoadWith("", "Untagged");
    // The crate falls through the zone; Nilo is kept away from it.
    Find("Nilo")->GetTransform().SetPosition({-20, 0.5, 0});
    Seconds(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(HazardsTest, FinishEndsTheLevelOnceThoughHerBodyComesBackInsideIt) {
    LoadWith("", "Untagged");
    Find("Zone")->SetActive(false);
    Seconds(0.52);
    for (int i = 0; i < 400 && events.empty(); ++i) Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"finish"}));
    // The finish animation switches her body off and on again inside the trigger, which reports
    // her a second time.
    Seconds(1);
    EXPECT_EQ(events, (std::vector<std::string>{"finish"}));
}

TEST_F(HazardsTest, TwoOverlappingZonesTouchedInOneStepKillOnceAndTheRespawnWaitCanBeCut) {
    // A second zone over the first: both report her in the same physics step.
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(,
      {"id": "a", "name": "ZoneA", "layer": "Deadly", "position": [3, 0.5],
       "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "KillZone"}, {"type": "MovableObject"}]},
      {"id": "b", "name": "ZoneB", "layer": "Deadly", "position": [3, 0.5],
       "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "KillZone"}, {"type": "MovableObject"}]})")));
    LevelManager* lm = LevelManager::singleton;
    int deaths = 0, kills = 0;
    KillZone::OnKilled.Add(this, 1, [&](bool) { ++kills; });
    lm->OnPlayerDie.Add(this, 1, [&](bool) {
        ++deaths;
        // Stand-ins for the life counter and the respawn manager: a life left, back away from the zones.
        Find("Nilo")->GetTransform().SetPosition({-20, 0.5, 0});
        lm->PlayerDeathHandler(true);
    });
    Seconds(0.52);
    for (int i = 0; i < 120 && deaths == 0; ++i) Frames(1);
    ASSERT_EQ(deaths, 1);
    Seconds(0.5);
    EXPECT_EQ(deaths, 1) << "one touch of two zones is one death";
    EXPECT_EQ(kills, 1) << "and one kill heard (one death sound)";
    ASSERT_TRUE(lm->InterruptDelayedRespawn());
    EXPECT_EQ(lm->LevelState, LevelStates::Normal);
    // No second wait is left running to stop the world again.
    Seconds(4);
    EXPECT_FALSE(lm->IsWorldIdle());
    EXPECT_EQ(deaths, 1);
}

TEST_F(HazardsTest, TheLevelClockCountsWholeSecondsOfGameTime) {
    ASSERT_TRUE(Load(testsupport::LevelScene(R"(,
      {"id": "clock", "name": "Clock", "components": [{"type": "UIText"}, {"type": "LevelDuration", "timeText": "clock"}]})")));
    auto* text = Get<engine::UIText>("Clock");
    Seconds(2.9);
    EXPECT_EQ(text->text, "2");
    // Paused, game time stands still and so does the count.
    engine->SetTimeScale(0);
    Seconds(3);
    EXPECT_EQ(text->text, "2");
    engine->SetTimeScale(1);
    Seconds(0.2);
    EXPECT_EQ(text->text, "3");
}

}  // namespace
