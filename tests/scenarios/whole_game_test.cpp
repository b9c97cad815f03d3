// The whole game played from the first scene through the interface, on a fresh data folder: every
// level finished and saved, the final scene reached, and the next start opening the last opened
// level, or the main menu once the game has been played to its end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/host/GameHost.h"
#include "support/hosted_game.h"
#include "engine/storage/saved_game_store.h"
#include "progress/LevelRecord.h"
#include "scenes/MenuUI.h"
#include "scenes/SceneManagerData.h"
#include "scenes/ZorimSceneManager.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

std::string Nilo(const std::string& arguments) {
    return testsupport::RunCommand(std::string(NILO_EXE) + " --headless " + arguments + " 2>/dev/null").LastLine();
}

// Starts the game as a player would with this data folder and says which scene the start scene
// went on to; with `pressPlay`, where the main menu's "Play" goes from there.
std::string WhereTheNextStartGoes(const std::string& dataDir, bool pressPlay = false) {
    nilo::GameHostOptions options;
    options.dataDir = dataDir;
    testsupport::HostedGame game(options);
    if (!game.Open("FirstScene")) return "";
    engine::Engine& engine = game.Engine();
    for (int frame = 0; frame < 60 * 8; ++frame) {
        engine.RunFrame(1.0 / 60);
        const std::string name = engine.ActiveScene() ? engine.ActiveScene()->Name() : "";
        if (name == "FirstScene" || name == "Loader") continue;
        if (!pressPlay) return name;
        auto* menu = engine.FindComponent<nilo::MenuUI>();
        if (!menu) return "no main menu but " + name;
        menu->OnPLayButtonPressed();
        pressPlay = false;
    }
    return "";
}

TEST(WholeGame, AutoplayFromTheFirstScenePlaysEveryLevelToTheFinalSceneAndSavesThem) {
    nilo::SceneManagerData catalogue;
    std::string error;
    ASSERT_TRUE(nilo::SceneManagerData::Load(NILO_DEFAULT_ASSET_DIR, catalogue, error)) << error;
    std::vector<int> levels;
    for (int i = 0; i < catalogue.Count(); ++i)
        if (catalogue.sceneList[i].sceneType == nilo::SceneType::Level) levels.push_back(i);

    const testsupport::TempDir data;
    const std::string line = Nilo("--autoplay --seconds 1800 --data-dir " + data.Path());
    const auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    EXPECT_EQ(j["scene"], "Intro7.1") << line;
    EXPECT_EQ(j["outcome"], "finished") << line;
    EXPECT_EQ(j["levels_finished"], levels.size()) << line;

    engine::SavedGameStore store(data.Path());
    const auto records = nilo::LoadLevelRecords(store, "levelsData");
    ASSERT_TRUE(records);
    int stars = 0;
    for (int id : levels) {
        auto r = std::find_if(records->begin(), records->end(), [&](auto& rec) { return rec.id == id; });
        ASSERT_NE(r, records->end()) << id;
        EXPECT_TRUE(r->isOpen && r->isCompleted) << catalogue.sceneList[id].scene.sceneName;
        EXPECT_EQ(r->attempts, 1) << catalogue.sceneList[id].scene.sceneName;
        stars += r->highScore;
    }
    EXPECT_EQ(j["stars_total"], stars) << "the stars of the run are the saved ones";
    // The last level's finish opened the entry after it, the final scene; a player who has seen the
    // ending starts again in the main menu.
    EXPECT_EQ(WhereTheNextStartGoes(data.Path()), "Main Menu");
}

TEST(WholeGame, OnceTheLastLevelIsFinishedEveryLaterStartOpensTheMainMenuNotTheEnding) {
    const testsupport::TempDir data;
    Nilo("--autoplay --seconds 3 --data-dir " + data.Path());  // the consent question is answered
    const std::string line = Nilo("--scene \"Level 25\" --autoplay --data-dir " + data.Path());
    const auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    ASSERT_EQ(j["outcome"], "finished") << line;
    engine::SavedGameStore store(data.Path());
    const auto records = nilo::LoadLevelRecords(store, "levelsData");
    ASSERT_TRUE(records);
    nilo::SceneManagerData catalogue;
    std::string error;
    ASSERT_TRUE(nilo::SceneManagerData::Load(NILO_DEFAULT_ASSET_DIR, catalogue, error)) << error;
    const auto lastOpen = std::find_if(records->rbegin(), records->rend(), [](auto& r) { return r.isOpen; });
    ASSERT_NE(lastOpen, records->rend());
    ASSERT_EQ(lastOpen->id, catalogue.IndexContaining("Intro7.1")) << "the last level's finish opened the final scene";
    for (int start = 0; start < 2; ++start) EXPECT_EQ(WhereTheNextStartGoes(data.Path()), "Main Menu") << start;
    EXPECT_EQ(WhereTheNextStartGoes(data.Path(), true), "Level Load Menu") << "Play offers the levels to play again";
}

TEST(WholeGame, AGameLeftAfterTwoLevelsStartsAgainStraightInTheThird) {
    const testsupport::TempDir data;
    // The tutorial, the opening cartoon and the first level take about 89 s of game time and the
    // second level about 45 s more: stop half-way through the second.
    const std::string line = Nilo("--autoplay --seconds 110 --data-dir " + data.Path());
    const auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    ASSERT_GE(j["levels_finished"], 2) << line;
    ASSERT_LT(j["levels_finished"], 10) << line;
    // The tutorial comes first, so after it and N - 1 levels the run is in "Level N".
    const int finished = j["levels_finished"];
    EXPECT_EQ(j["scene"], "Level " + std::to_string(finished)) << "an unfinished run says where it is";
    EXPECT_EQ(WhereTheNextStartGoes(data.Path()), "Level " + std::to_string(finished));
}

}  // namespace
