// The analytics of a real level scene, written to the real log: the level's start, finish and loss
// under the scene's name, each checkpoint under its own object name, a restart sending a new start,
// a second manager refused, and a scene loaded and unloaded beside the level not silencing it.
#include <gtest/gtest.h>

#include "advert_fixture.h"
#include "engine/core/log.h"
#include "level/LevelManager.h"
#include "progress/RespawnManager.h"
#include "progress/RespawnPoint.h"

namespace nilo {
namespace {

// Each test drives a real level or menu scene through the fixture's engine, then reads back the
// analytics log file and compares its parsed lines. The advert front made in the fixture's
// constructor carries the manager under test and outlives the scene loads, so one log collects the
// events of several loads in order. Scenes are therefore loaded first, given a second to start,
// and only then poked through their own managers.
class AnalitycsManagerTest : public testsupport::AdvertFixture {
protected:
    // Pairs each event with one string parameter, or "-" where the exact key is absent: asking for
    // "Name" on a checkpoint event, which carries "Scene Name" and "Respawn Name", gives "-". The
    // check comes first because a const json object must not be indexed by a missing key.
    std::vector<std::pair<std::string, std::string>> NamesAndParam(const std::string& param) const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : Events())
            out.push_back({e["event"], e["params"].contains(param) ? e["params"][param].get<std::string>() : "-"});
        return out;
    }
};

TEST_F(AnalitycsManagerTest, ALevelReportsItsStartAndFinishAndARestartStartsAgain) {
    LoadGameScene("Level 2");
    Seconds(1);  // the run starts 0.5 s after the level manager is active
    LevelManager::Find(*engine)->OnLevelFinish.Raise();
    LoadGameScene("Level 2");
    Seconds(1);
    LevelManager::Find(*engine)->PlayerDeathHandler(false);
    std::vector<std::pair<std::string, std::string>> levelEvents;
    // Checkpoints reached during the run would land between the level events, so they are dropped
    // before the exact comparison.
    for (auto& e : NamesAndParam("Name"))
        if (e.first != "Respawn Reached") levelEvents.push_back(e);
    EXPECT_EQ(levelEvents, (std::vector<std::pair<std::string, std::string>>{
                               {"LevelStart", "Level 2"},
                               {"LevelFinished", "Level 2"},
                               {"LevelStart", "Level 2"},
                               {"LevelLost", "Level 2"}}));
}

TEST_F(AnalitycsManagerTest, EveryCheckpointReachedIsReportedUnderItsOwnName) {
    LoadGameScene("Level 3");
    Seconds(1);
    // The level's start is already in the log, so the checkpoint events are matched from this
    // offset on.
    const size_t before = Events().size();
    RespawnManager* respawn = engine->FindComponent<RespawnManager>();
    ASSERT_NE(respawn, nullptr);
    std::vector<std::string> names;
    for (RespawnPoint* point : engine->FindComponents<RespawnPoint>()) {
        respawn->RespawnReached(point);
        names.push_back(point->Name());
    }
    ASSERT_GE(names.size(), 2u);
    const std::vector<nlohmann::json> events = Events();
    // Exact equality proves one event per call, neither lost nor doubled.
    ASSERT_EQ(events.size(), before + names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const nlohmann::json& e = events[before + i];
        EXPECT_EQ(e["event"], "Respawn Reached");
        EXPECT_EQ(e["params"]["Scene Name"], "Level 3");
        EXPECT_EQ(e["params"]["Respawn Name"], names[i]);
    }
}

TEST_F(AnalitycsManagerTest, AMenuSceneSendsNothingAndASecondManagerIsRefused) {
    // Capturing starts before the load, so the single warning counted below also shows that the
    // menu scene itself raised none.
    engine::LogCapture log;
    LoadGameScene("Demo");
    engine->CreateObject("Another").AddComponent<AnalitycsManager>();
    // Longer than the 0.5 s start delay, so a late level start would show up.
    Seconds(1);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << log.Text();
    EXPECT_TRUE(log.Contains("Only one Analytics manager allowed per scene!"));
    EXPECT_EQ(AnalitycsManager::manager, front->GetComponent<AnalitycsManager>());
}

TEST_F(AnalitycsManagerTest, ASceneUnloadedBesideTheLevelLeavesItHeard) {
    LoadGameScene("Level 1");
    Seconds(1);
    LoadGameScene("Demo", engine::LoadMode::Additive);
    engine->UnloadSceneNow(*engine->FindScene("Demo"));
    LevelManager::Find(*engine)->OnLevelFinish.Raise();
    const std::vector<std::string> names = EventNames();
    // Guards back(), which is undefined on an empty vector.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "LevelFinished");
}

TEST_F(AnalitycsManagerTest, AManagerSwitchedOffHearsNoLoadsAndHearsThemAgainWhenBack) {
    auto* analytics = front->GetComponent<AnalitycsManager>();
    analytics->SetEnabled(false);
    LoadGameScene("Level 1");
    Seconds(1);
    EXPECT_TRUE(Events().empty());
    analytics->SetEnabled(true);
    // A fresh load is needed, as the earlier one went by while the manager was off.
    LoadGameScene("Level 1");
    Seconds(1);
    EXPECT_EQ(EventNames().back(), "LevelStart");
}

}  // namespace
}  // namespace nilo
