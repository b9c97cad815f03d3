// The worlds played headless through the real game host and the real scene files: every level
// of the catalogue finished by the autoplayer with every snowflake, and the roads of a death (a respawn
// at the checkpoint that restarts the path there, the level lost at the fourth death, a fall with no
// platform laid).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioMatchController.h"
#include "devtools/Autoplayer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/input/input_system.h"
#include "level/LevelManager.h"
#include "engine/render/sprite_renderer.h"
#include "placement/PlacementPreview.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "progress/LifeController.h"
#include "progress/RespawnManager.h"
#include "progress/RespawnPoint.h"
#include "scenarios/fixed_ground.h"
#include "scenarios/level_run.h"
#include "scenes/SceneManagerData.h"
#include "support/shipped_levels.h"
#include "support/hosted_game.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using testsupport::LevelRun;
using testsupport::PlayLevel;

using CatalogueLevel = testsupport::ShippedLevel;

std::string TestName(const ::testing::TestParamInfo<CatalogueLevel>& info) {
    std::string n = info.param.scene;
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
}

TEST(WorldCatalogue, ListsTheFirstSceneMenusAndLoaderThenTheTutorialAndAtLeastEightLevelsInOrderAndLoadsWithoutAWarning) {
    engine::LogCapture log;
    nilo::SceneManagerData catalogue;
    std::string error;
    ASSERT_TRUE(nilo::SceneManagerData::Load(NILO_DEFAULT_ASSET_DIR, catalogue, error)) << error;
    ASSERT_FALSE(catalogue.sceneList.empty());
    EXPECT_EQ(catalogue.sceneList[0].scene.sceneName, "FirstScene");  // what `nilo` with no arguments opens
    EXPECT_NE(catalogue.sceneList[0].sceneType, nilo::SceneType::Level);
    EXPECT_GE(catalogue.MainMenuIndex(), 0);
    EXPECT_GE(catalogue.LoaderIndex(), 0);
    // The final scene follows the last level (intros may stand after it: no level's index moves).
    const auto levels = testsupport::ShippedLevels();
    ASSERT_GE(levels.size(), 9u);
    EXPECT_EQ(levels[0].scene, "Tutorial") << "a fresh install starts with the tutorial";
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_EQ(levels[i].scene, "Level " + std::to_string(i));
    // A finish opens the next index, so the levels stand side by side, world after world, across
    // the worlds' boundaries too; and the grid shows every level under a world.
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].index, levels[i - 1].index + 1) << levels[i].scene;
        EXPECT_GE(levels[i].world, levels[i - 1].world) << levels[i].scene;
    }
    for (const auto& level : levels) EXPECT_GE(level.world, 1) << level.scene << " is in no world";
    EXPECT_EQ(catalogue.sceneList.at(levels.back().index + 1).scene.sceneName, "Intro7.1");
    EXPECT_EQ(catalogue.FirstLevelIndex(), levels.front().index);  // what a fresh install opens
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Text();
}

class WorldLevel : public ::testing::TestWithParam<CatalogueLevel> {};

TEST_P(WorldLevel, LoadsWithoutAWarningAndHasWhatALevelNeeds) {
    engine::LogCapture log;
    testsupport::HostedGame game;
    ASSERT_TRUE(game.Open(GetParam().scene));
    engine::Engine& engine = game.Engine();
    game.Frames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0) << log.Text();

    const auto* lives = engine.FindComponent<nilo::LifeController>();
    ASSERT_NE(lives, nullptr);
    // Three spare lives in a level; the tutorial gives so many that a player who waits cannot lose it.
    EXPECT_EQ(lives->MaxLifes(), GetParam().scene == "Tutorial" ? 99 : 3);
    const auto* respawn = engine.FindComponent<nilo::RespawnManager>();
    ASSERT_NE(respawn, nullptr);
    EXPECT_TRUE(respawn->startPoint) << "the respawn manager needs its start point";
    // At least one checkpoint besides the start point.
    EXPECT_GE(engine.FindComponents<nilo::RespawnPoint>().size(), 2u);
    // Each respawn point has a name of its own, so "Respawn Reached" tells the checkpoints apart.
    std::set<std::string> respawnNames;
    for (const nilo::RespawnPoint* p : engine.FindComponents<nilo::RespawnPoint>(true))
        EXPECT_TRUE(respawnNames.insert(p->Object().Name()).second) << "two respawn points named " << p->Object().Name();
    // The level wears the look and plays the theme of the world the catalogue puts it in.
    const auto* world = engine.Find("World " + std::to_string(GetParam().world));
    EXPECT_NE(world, nullptr) << GetParam().scene << " is not dressed as world " << GetParam().world;
    const auto* sound = engine.FindComponent<nilo::AudioMatchController>(true);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->musicTheme.Name(), "music_world" + std::to_string(GetParam().world));
}

TEST_P(WorldLevel, TheAutoplayerFinishesItWithEverySnowflake) {
    LevelRun run;
    run.scene = GetParam().scene;
    run.autoplay = true;
    auto result = PlayLevel(run);
    ASSERT_TRUE(result.error.empty()) << result.error;
    const nilo::RunResult& r = result.report;
    EXPECT_EQ(r.outcome, "finished") << r.ToJsonLine();
    EXPECT_GT(r.total, 0) << "a level without snowflakes: " << r.ToJsonLine();
    EXPECT_EQ(r.collected, r.total) << r.ToJsonLine();
    EXPECT_EQ(r.deaths, 0) << r.ToJsonLine();
    EXPECT_GT(result.taps, GetParam().scene == "Tutorial" ? 3 : 5);
    // Long enough to learn and enjoy, short enough for one sitting; the tutorial is a short lesson.
    if (GetParam().scene != "Tutorial") {
        EXPECT_GE(r.gameSeconds, 40) << r.ToJsonLine();
        EXPECT_LE(r.gameSeconds, 90) << r.ToJsonLine();
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldLevel, ::testing::ValuesIn(testsupport::ShippedLevels()), TestName);

// The autoplayer's hands until she has passed a lantern; then nobody plays, so she runs off the end
// of the path laid so far into the pit.
class PlaysUntilALanternIsPassed : public engine::InputFeed {
public:
    void Feed(engine::Engine& engine, engine::InputState& state) override {
        const auto* respawn = engine.FindComponent<nilo::RespawnManager>();
        if (respawn && respawn->lastRespawnPoint && respawn->lastRespawnPoint.Get() != respawn->startPoint.Get())
            return;
        player_.Feed(engine, state);
    }

private:
    nilo::Autoplayer player_;
};

struct LaidPlatform {
    float x = 0, y = 0, width = 0;
};

std::vector<LaidPlatform> LaidPlatforms(engine::Engine& engine) {
    std::vector<LaidPlatform> out;
    for (nilo::Platform* p : engine.FindComponents<nilo::Platform>())
        if (p->isMoving) {
            const engine::Vec3 at = p->Object().GetTransform().Position();
            out.push_back({at.x, at.y, nilo::PlatformPlacerUI::GetPlatformOffset(p->Object())});
        }
    return out;
}

TEST(CheckpointRespawn, SheComesBackAtTheLanternAndThePathGoesOnPastItsIsland) {
    testsupport::HostedGame game;
    ASSERT_TRUE(game.Started());
    engine::Engine& engine = game.Engine();
    engine::InputSystem::Install(engine).AddFeed(std::make_unique<PlaysUntilALanternIsPassed>());
    ASSERT_TRUE(game.Open("Level 1"));

    auto* respawn = engine.FindComponent<nilo::RespawnManager>();
    ASSERT_NE(respawn, nullptr);
    const nilo::RunResult& report = game.Host().Recorder().Result();
    int frame = 0;
    for (; frame < 60 * 60 && report.deaths == 0; ++frame) engine.RunFrame(1.0 / 60);
    ASSERT_EQ(report.deaths, 1) << "she never died: " << report.ToJsonLine();
    nilo::RespawnPoint* lantern = respawn->lastRespawnPoint.Get();
    ASSERT_NE(lantern, nullptr);
    ASSERT_NE(lantern, respawn->startPoint.Get()) << "she died before reaching the lantern";

    // The respawn follows the death by a quarter second; then the world waits for her.
    auto* lm = nilo::LevelManager::singleton;
    ASSERT_NE(lm, nullptr);
    for (int i = 0; i < 60 && !lm->HasDelayedRespawn(); ++i) engine.RunFrame(1.0 / 60);
    ASSERT_TRUE(lm->HasDelayedRespawn());
    EXPECT_EQ(report.outcome, "running");
    engine.RunFrame(1.0 / 60);  // the outlines follow the new start in the frame's late pass

    // The lantern stands before her as far as when she passed it, on its island: the island is the
    // platform she comes back on, so the path goes on from its far edge and nothing lies inside it.
    const engine::Vec3 cp = lantern->Object().GetTransform().Position();
    const float niloX = lm->PlayerGO()->GetTransform().Position().x;
    EXPECT_NEAR(cp.x - niloX, lantern->metPosition.x - (respawn->startPosition.x + respawn->playerDelta), 0.05f);
    const std::vector<testsupport::GroundBox> ground = testsupport::FixedGround(engine);
    const testsupport::GroundBox* island = testsupport::GroundAtX(ground, cp.x, cp.y + 0.1f);
    ASSERT_NE(island, nullptr) << "the lantern of Level 1 stands on an island";
    auto* cursor = engine.FindComponent<nilo::PlatformPlacerUI>();
    ASSERT_NE(cursor, nullptr);
    EXPECT_NEAR(cursor->currentXPosition, island->right, 0.05f);
    for (const LaidPlatform& p : LaidPlatforms(engine)) {
        const testsupport::GroundBox* inside = testsupport::GroundInside(ground, testsupport::BoxAt(p.x, p.y, p.width, 0.5f));
        EXPECT_EQ(inside, nullptr) << "a platform laid at x " << p.x << " stands inside " << inside->name;
    }
    auto* preview = engine.FindComponent<nilo::PlacementPreview>();
    ASSERT_NE(preview, nullptr);
    int shown = 0;
    for (const nilo::PlacementPreview::Ghost& g : preview->Ghosts()) {
        const engine::SceneObject* root = g.root.Get();
        const engine::SpriteRenderer* plate = g.plate.Get();
        if (!root || !root->ActiveInHierarchy() || !plate) continue;
        ++shown;
        const engine::Vec3 at = root->GetTransform().Position();
        EXPECT_GE(at.x, island->right - 0.05f) << "the outline of row " << g.height << " stands in the island";
        EXPECT_EQ(testsupport::GroundInside(ground, testsupport::BoxAt(at.x, at.y, plate->Width(), 0.5f)), nullptr)
            << "the outline of row " << g.height;
    }
    EXPECT_GT(shown, 0) << "the outlines show where the next tap lays";

    // The next tap lays its platform at the island's far edge, while the world still waits for her.
    engine::InputScript tap;
    std::string error;
    ASSERT_TRUE(engine::ParseInputScript("0.1 tap 1100 520\n", "tap.txt", tap, error)) << error;  // from now on
    engine::PlayInputScript(engine, std::move(tap));
    auto laidNext = [&] {
        for (const LaidPlatform& p : LaidPlatforms(engine))
            if (std::fabs(p.x - island->right) < 0.1f) return true;
        return false;
    };
    for (int i = 0; i < 40 && !laidNext(); ++i) engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(laidNext()) << "the tapped platform should start at " << island->right;
    EXPECT_TRUE(lm->IsWorldIdle());
}

// The command line a person or a script uses: the last line printed is the run's JSON result.
std::string LastLine(const std::string& command) { return testsupport::RunCommand(command).LastLine(); }

TEST(LivesRunOut, TheFourthDeathLosesTheLevelAndTheRunSaysLost) {
    testsupport::HostedGame game;
    engine::Engine& engine = game.Engine();
    ASSERT_TRUE(game.Open("Level 1"));
    auto* lm = nilo::LevelManager::singleton;
    ASSERT_NE(lm, nullptr);
    int lost = 0, deathsWhenLost = -1;
    const nilo::RunResult& report = game.Host().Recorder().Result();
    lm->OnLevelLost.Add(&lost, 0, [&] {
        ++lost;
        deathsWhenLost = report.deaths;
    });
    // No taps at all: she runs off the start ground each time she is back.
    for (int frame = 0; frame < 60 * 60 && !report.Decided(); ++frame) engine.RunFrame(1.0 / 60);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(deathsWhenLost, 4);
    EXPECT_EQ(report.outcome, "lost");
    EXPECT_EQ(engine.FindComponent<nilo::LifeController>()->CurLifes(), 0);

    // The same run from the command line, with an input script that taps nothing.
    const testsupport::TempDir dir;
    dir.Write("none.txt", "# no taps, no jumps\n");
    const std::string line = LastLine(std::string(NILO_EXE) + " --headless --scene 'Level 1' --data-dir " + dir.Path() +
                                      " --input " + dir.File("none.txt") + " 2>/dev/null");
    EXPECT_NE(line.find("\"outcome\":\"lost\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"deaths\":4"), std::string::npos) << line;
}

TEST(NoTaps, SheFallsAndTheRunSaysSo) {
    LevelRun run;
    run.scene = "Level 1";
    // Jumping alone cannot carry her past the end of the start ground.
    run.inputScript = "0.8 press Jump\n0.9 release Jump\n";
    run.maxSeconds = 8;
    auto result = PlayLevel(run);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_NE(result.report.outcome, "finished");
    EXPECT_GE(result.report.deaths, 1) << result.report.ToJsonLine();
}

TEST(CommandLine, AutoplayFinishesTheFirstLevelHeadless) {
    const testsupport::TempDir dir;
    const std::string line =
        LastLine(std::string(NILO_EXE) + " --headless --scene 'Level 1' --autoplay --data-dir " + dir.Path() + " 2>/dev/null");
    EXPECT_NE(line.find("\"scene\":\"Level 1\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"outcome\":\"finished\""), std::string::npos) << line;
}

TEST(CommandLine, APersonsSkillFinishesTheFirstLevelAndAnUnknownSkillIsRefused) {
    const testsupport::TempDir dir;
    const std::string human = LastLine(std::string(NILO_EXE) + " --headless --scene 'Level 1' --autoplay --autoplay-skill human --seed 3 --data-dir " +
                                       dir.Path() + " 2>/dev/null");
    EXPECT_NE(human.find("\"outcome\":\"finished\""), std::string::npos) << human;
    const std::string refused =
        LastLine(std::string(NILO_EXE) + " --headless --scene 'Level 1' --autoplay --autoplay-skill pro 2>&1; echo status $?");
    EXPECT_NE(refused.find("status 0"), 0u);
    const std::string message = LastLine(std::string(NILO_EXE) + " --headless --autoplay --autoplay-skill pro 2>&1 >/dev/null");
    EXPECT_NE(message.find("--autoplay-skill"), std::string::npos) << message;
    EXPECT_NE(message.find("pro"), std::string::npos) << message;
}

}  // namespace
