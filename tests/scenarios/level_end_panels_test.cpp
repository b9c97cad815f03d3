// How a level ends for a player, played headless through the real host and the real first level:
// a finish with every life and every snowflake shows three stars, one with a life lost shows two,
// the result line says so, and a lost level shows the lose panel whose "Restart" starts it again.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "devtools/Autoplayer.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_rect.h"
#include "level/LevelManager.h"
#include "engine/ui/ui_text.h"
#include "progress/LifeController.h"
#include "progress/LifeUI.h"
#include "scenarios/level_run.h"
#include "support/hosted_game.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "ui/GameUI.h"
#include "ui/RatingUI.h"

namespace {

// Stars in gold on the win panel.
int GoldStars(engine::Engine& engine) {
    int gold = 0;
    for (const char* star : {"Star1", "Star2", "Star3"})
        if (engine::SceneObject* s = engine.Find(star))
            if (engine::Transform* g = s->GetTransform().Find("Gold"); g && g->Object().ActiveSelf()) ++gold;
    return gold;
}

// The count of snowflakes the win panel writes beside the stars' percent.
std::string GatheredText(engine::Engine& engine) {
    engine::SceneObject* o = engine.Find("Snowflakes Gathered");
    auto* text = o && o->ActiveInHierarchy() ? o->GetComponent<engine::UIText>() : nullptr;
    return text ? text->text : "not shown";
}

// Hoods of the life row still red, the life in play included.
int RedHoods(engine::Engine& engine) {
    int red = 0;
    if (auto* row = engine.FindComponent<nilo::LifeUI>())
        for (engine::Transform* child : row->GetTransform().Children())
            if (child->Object().ActiveInHierarchy() && child->Object().Name() == "Hood(Clone)") ++red;
    return red;
}

class LevelEnd : public ::testing::Test {
protected:
    void Start(const std::string& inputScript = "") {
        nilo::GameHostOptions options;
        if (!inputScript.empty()) {
            scripts.Write("script.txt", inputScript);
            options.inputScript = scripts.File("script.txt");
        }
        game.emplace(options);
        ASSERT_TRUE(game->Started()) << game->Error();
        ASSERT_TRUE(game->Open("Level 1"));
    }
    nilo::GameHost& Host() { return game->Host(); }
    engine::Engine& Engine() { return game->Engine(); }
    // Frames until the predicate holds; false after the limit.
    template <class F>
    bool RunUntil(F done, double seconds = 90) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Engine().RunFrame(1.0 / 60);
        }
        return done();
    }
    // The star sequence runs on real time over the paused level: about 2.5 s for three.
    void WatchTheStars() { RunUntil([] { return false; }, 3); }

    testsupport::TempDir scripts;
    std::optional<testsupport::HostedGame> game;  // started by Start, with the test's input script
};

TEST_F(LevelEnd, AllLivesAndAllSnowflakesShowThreeStars) {
    Start();
    nilo::InstallAutoplayer(Engine());
    ASSERT_TRUE(RunUntil([&] { return Host().Recorder().Decided(); }));
    const nilo::RunResult& r = Host().Recorder().Result();
    EXPECT_EQ(r.outcome, "finished");
    ASSERT_EQ(r.collected, r.total);
    EXPECT_EQ(r.deaths, 0);
    EXPECT_EQ(r.stars, 3);
    WatchTheStars();
    EXPECT_EQ(GoldStars(Engine()), 3);
    EXPECT_EQ(GatheredText(Engine()), std::to_string(r.collected) + "/" + std::to_string(r.total));
    EXPECT_EQ(RedHoods(Engine()), 4) << "the life in play and three spare";
    EXPECT_EQ(Engine().FindComponent<nilo::GameUI>()->curPanel, nilo::UIPanels::win);
    EXPECT_EQ(Engine().TimeScale(), 0.0f);
}

TEST_F(LevelEnd, NextOnTheWinPanelGoesOnToTheSecondLevel) {
    Start();
    nilo::InstallAutoplayer(Engine());
    ASSERT_TRUE(RunUntil([&] { return Host().Recorder().Decided(); }));
    WatchTheStars();
    engine::SceneObject* next = Engine().Find("Next");
    ASSERT_TRUE(next);
    engine::Vec2 at;
    ASSERT_TRUE(next->GetComponent<engine::UIRect>()->ScreenCentre(at));
    auto& input = engine::InputSystem::Of(Engine())->State();
    input.QueuePointer({engine::PointerPhase::Down, 0, at});
    input.QueuePointer({engine::PointerPhase::Up, 0, at});
    // Through the loading scene (and an interstitial when one is due) to the next level.
    ASSERT_TRUE(RunUntil([&] {
        return Engine().ActiveScene() && Engine().ActiveScene()->Name() == "Level 2" && nilo::LevelManager::singleton;
    }, 30)) << (Engine().ActiveScene() ? Engine().ActiveScene()->Name() : std::string("no scene"));
    EXPECT_EQ(Engine().TimeScale(), 1.0f);
}

TEST_F(LevelEnd, ALifeLostOnTheWayShowsTwoStars) {
    Start();
    // Nobody plays at first: she runs into the first gap, comes back at the start, and then the
    // autoplayer takes over and gathers every snowflake.
    ASSERT_TRUE(RunUntil([&] { return Host().Recorder().Result().deaths == 1; }));
    nilo::InstallAutoplayer(Engine());
    ASSERT_TRUE(RunUntil([&] { return Host().Recorder().Decided(); }));
    const nilo::RunResult& r = Host().Recorder().Result();
    EXPECT_EQ(r.outcome, "finished");
    ASSERT_EQ(r.collected, r.total) << "the snowflakes come back with the world at a respawn";
    EXPECT_EQ(r.deaths, 1);
    EXPECT_EQ(r.stars, 2);
    WatchTheStars();
    EXPECT_EQ(GoldStars(Engine()), 2);
    EXPECT_EQ(RedHoods(Engine()), 3) << "the life in play and two spare";
}

TEST_F(LevelEnd, ALostLevelShowsTheLosePanelAndRestartStartsItAgain) {
    // Nobody plays: four falls lose the level at about 31.3 s; then "Restart" is tapped.
    Start("33 tap-object \"Restart\"\n");
    ASSERT_TRUE(RunUntil([&] { return Host().Recorder().Decided(); }));
    EXPECT_EQ(Host().Recorder().Result().outcome, "lost");
    nilo::LevelManager* lost = nilo::LevelManager::singleton;
    RunUntil([] { return false; }, 0.5);
    ASSERT_TRUE(Engine().Find("Lose Panel")) << "the lose panel shows";
    EXPECT_EQ(Engine().TimeScale(), 0.0f);

    ASSERT_TRUE(RunUntil([&] { return nilo::LevelManager::singleton && nilo::LevelManager::singleton != lost; }, 3))
        << "Restart loads the level again";
    RunUntil([] { return false; }, 1);
    EXPECT_FALSE(Engine().Find("Lose Panel"));
    EXPECT_EQ(Engine().TimeScale(), 1.0f);
    EXPECT_TRUE(nilo::LevelManager::singleton->IsLevelStart()) << "the new run starts by itself";
    EXPECT_EQ(Engine().FindComponent<nilo::LifeController>()->CurLifes(), 3);
    EXPECT_TRUE(Host().InputScriptErrors().empty());
}

TEST(LevelEndLine, TheResultLineOfAFinishCarriesItsStars) {
    const testsupport::TempDir data;
    const testsupport::CommandResult r = testsupport::RunCommand(
        std::string("NILO_ASSETS='") + NILO_SOURCE_DIR + "/assets' '" + NILO_EXE +
        "' --headless --scene 'Level 1' --autoplay --data-dir '" + data.Path() + "' 2>/dev/null");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.LastLine().find("\"outcome\":\"finished\",\"stars\":3,"), std::string::npos) << r.LastLine();
}

}  // namespace
