// The progress store and the saver of a finish, on real files in a temporary data folder.
#include "scenes/ProgressManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "devtools/TesterMode.h"
#include "engine/core/log.h"
#include "engine/storage/saved_entry.h"
#include "engine/storage/saved_game_store.h"
#include "level/LevelManager.h"
#include "progress/CollectableController.h"
#include "progress/LevelRecord.h"
#include "progress/LifeController.h"
#include "scenes/LevelDataSaver.h"
#include "scenes/SceneManagerData.h"
#include "scenes/ZorimSceneManager.h"
#include "scenes/scenes_fixture.h"

namespace {

using nilo::ProgressManager;
using Record = nilo::LevelRecord;

// Fixture for tests of the store alone. The constructor puts the first scene and the catalogue on
// disk but starts no engine, so a test can still replace either file, or lay down a saved entry
// with Store, before it calls Start. Whatever is written after Start comes too late for the
// records made when the first scene opens.
class ProgressTest : public testsupport::ScenesFixture {
protected:
    // [menu, menu, loader, level, level, level] unless a test writes another catalogue first.
    ProgressTest() {
        WriteScene("FirstScene", R"([{"id": "sm", "name": "SceneManager", "components": [{"type": "ZorimSceneManager"}]},
                                     {"id": "pm", "name": "ProgressManager", "components": [{"type": "ProgressManager", "scenes": "Scenes"}]}])");
        WriteCatalogue(kSixEntries);
    }
    // A level's id is its index in this list. Kind 2 marks a level, so the three levels have the
    // ids 3, 4 and 5, and 6 is the first id past the end.
    static inline const std::vector<testsupport::CatalogueItem> kSixEntries = {
        {"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1}, {"Level A", 2}, {"Level B", 2}, {"Level C", 2}};

    // Opening the first scene brings up the store, which reads the saved entry and adds its
    // records before this returns. The singleton is dereferenced unchecked, so the first scene has
    // to contain a ProgressManager.
    ProgressManager& Start() {
        StartEngine();
        Open("FirstScene");
        return *ProgressManager::_singleton;
    }
    // Reads through a second store on the same folder, so a test sees what reached the disk and
    // not what the manager holds in memory. A load without a result becomes an empty list, so a
    // test that indexes the list relies on the entry being there.
    std::vector<Record> Stored() {
        engine::SavedGameStore store(data.Path());
        return nilo::LoadLevelRecords(store, "levelsData").value_or(std::vector<Record>{});
    }
    // The assertion needs a void function and leaves just this helper when it fails; the calling
    // test runs on.
    void Store(const std::vector<Record>& records) {
        engine::SavedGameStore store(data.Path());
        ASSERT_TRUE(nilo::SaveLevelRecords(store, "levelsData", records));
    }
    // Keeps the order of the list, so comparing ids also checks the order in which the records
    // stand.
    static std::vector<int> Ids(const std::vector<ProgressManager::LevelParameters>& list) {
        std::vector<int> ids;
        for (auto& p : list) ids.push_back(p.id);
        return ids;
    }
};

TEST_F(ProgressTest, FreshInstallOpensExactlyTheFirstLevelAndWritesOncePerRecord) {
    ProgressManager& pm = Start();
    EXPECT_EQ(Ids(pm.LevelsData()), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(pm.IsOpen(3));
    EXPECT_FALSE(pm.IsOpen(4));
    EXPECT_FALSE(pm.IsOpen(5));
    ASSERT_NE(pm.GetLastOpenedLevel(), nullptr);
    EXPECT_EQ(pm.GetLastOpenedLevel()->id, 3);
    EXPECT_EQ(pm.SavesMade(), 3);
    // Fields left out of a record take their defaults, so {4, false} stands for a closed level
    // with no finish and zero counts. In full, the order is id, open, finished, gathered, total,
    // finishes, stars.
    EXPECT_EQ(Stored(), (std::vector<Record>{{3, true, false, 0, 0, 0, 0}, {4, false}, {5, false}}));
}

TEST_F(ProgressTest, AStoredEntryGainsClosedRecordsForNewLevelsAndKeepsItsOwn) {
    Store({{3, true, true, 7, 9, 2, 3}, {4, true, false, 0, 0, 0, 0}});
    ProgressManager& pm = Start();
    EXPECT_EQ(Ids(pm.LevelsData()), (std::vector<int>{3, 4, 5}));
    // Levels 3 and 4 have records already, so the one save is for the new record of level 5.
    EXPECT_EQ(pm.SavesMade(), 1);
    EXPECT_EQ(Stored(), (std::vector<Record>{{3, true, true, 7, 9, 2, 3}, {4, true}, {5, false}}));
    EXPECT_EQ(pm.GetLastOpenedLevel()->id, 4);
}

TEST_F(ProgressTest, ASaveFromBeforeTheSecondWorldKeepsItsLevelsAndItsNextLevelIsTheFirstOfWorldTwo) {
    // With the game's own catalogue. Before world 2 the final scene stood at index 14, right after
    // Level 9 (13); a finish of Level 9 then opened index 14. World 2 came in at 14, so that record
    // now opens Level 10, the level after Level 9, and world 1 keeps its indexes.
    std::ifstream catalogueFile(std::string(NILO_DEFAULT_ASSET_DIR) + "/Scenes.json");
    std::stringstream catalogueText;
    catalogueText << catalogueFile.rdbuf();
    assets.Write("Scenes.json", catalogueText.str());
    nilo::SceneManagerData catalogue;
    std::string error;
    ASSERT_TRUE(nilo::SceneManagerData::Load(assets.Path(), catalogue, error)) << error;
    // The ids used below are fixed numbers. These checks stop the test with a clear cause if the
    // catalogue is rearranged, before wrong ids could give misleading results.
    ASSERT_EQ(catalogue.sceneList.at(4).scene.sceneName, "Tutorial");
    ASSERT_EQ(catalogue.sceneList.at(13).scene.sceneName, "Level 9");
    ASSERT_EQ(catalogue.sceneList.at(14).scene.sceneName, "Level 10");
    EXPECT_EQ(catalogue.sceneList.at(14).world, 2);

    // Ten finished levels, 4 to 13, and one that is open but not finished, 14: the state a finish
    // of Level 9 left behind. That makes eleven records, with the newly added ones expected from
    // position 11 on.
    std::vector<Record> old;
    for (int id = 4; id <= 13; ++id) old.push_back({id, true, true, 3, 5, 1, 2});
    old.push_back({14, true, false, 0, 0, 0, 0});
    Store(old);
    ProgressManager& pm = Start();
    const std::vector<Record> stored = Stored();
    // Has to be an assertion that ends the test: the range built next reaches old.size() records
    // into the stored list and would run past the end of a shorter one.
    ASSERT_GT(stored.size(), old.size());
    EXPECT_EQ(std::vector<Record>(stored.begin(), stored.begin() + old.size()), old) << "the old records stay as they were";
    for (size_t k = old.size(); k < stored.size(); ++k) {
        EXPECT_FALSE(stored[k].isOpen) << "record " << stored[k].id;
        EXPECT_EQ(catalogue.sceneList.at(stored[k].id).sceneType, nilo::SceneType::Level) << stored[k].id;
    }
    ASSERT_NE(pm.GetLastOpenedLevel(), nullptr);
    EXPECT_EQ(pm.GetLastOpenedLevel()->id, 14) << "Play goes on with Level 10";
}

TEST_F(ProgressTest, ADamagedEntryIsReportedAndTheGameStartsAsOnAFirstRun) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bad bytes are on disk before Start reads them.
    std::ofstream(data.File("levelsData"), std::ios::binary) << "not a saved game";
    // Must exist before Start, since the report is logged while the first scene opens.
    engine::LogCapture log;
    ProgressManager& pm = Start();
    EXPECT_TRUE(log.Contains("levelsData"));
    EXPECT_EQ(pm.GetLastOpenedLevel()->id, 3);
    EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(ProgressTest, WithoutACatalogueNothingIsMadeAndNothingIsOpen) {
    // Replaces the fixture's first scene with one whose ProgressManager has no "scenes" field. The
    // catalogue file is still in the folder, but nothing names it, so no level is known.
    WriteScene("FirstScene", R"([{"id": "pm", "name": "ProgressManager", "components": [{"type": "ProgressManager"}]}])");
    ProgressManager& pm = Start();
    EXPECT_TRUE(pm.LevelsData().empty());
    EXPECT_EQ(pm.GetLastOpenedLevel(), nullptr);
    EXPECT_EQ(pm.SavesMade(), 0);
}

TEST_F(ProgressTest, QueriesOfAnUnknownIdAndChangesToItDoNothing) {
    ProgressManager& pm = Start();
    EXPECT_FALSE(pm.IsOpen(9));
    EXPECT_EQ(pm.GetRating(9), 0);
    EXPECT_EQ(pm.GetAttempts(9), 0);
    EXPECT_EQ(pm.GetCurrencyAmount(9), 0);
    // Taken after Start, so the three saves of the first run don't count as changes made below.
    const int saves = pm.SavesMade();
    pm.UpdateLevelBest(9, true, true, 1, 1, 1, 1);
    pm.UnlockLevel(6);  // one past the end of the catalogue
    EXPECT_EQ(pm.SavesMade(), saves);
    EXPECT_EQ(pm.LevelsData().size(), 3u);
    // Shows that the ignored calls left the store working, and that the three known levels can
    // still be opened together.
    pm.UnlockAllLevels();
    for (int id : {3, 4, 5}) EXPECT_TRUE(pm.IsOpen(id));
}

TEST(LevelScore, StarsForLivesHalfAndAllOfTheCollectables) {
    struct Case {
        bool fullLives;
        int gathered, total, stars;
    };
    // One star for full lives, one for at least half of the collectables and one more for all of
    // them. With 5 of 10 and full lives that is 1 + 1 = 2; with 10 of 10 and a life lost it is 0 +
    // 2 = 2. A total of 0 earns no collectable star, although 0 of 0 could pass for complete.
    for (const Case& c : {Case{true, 5, 10, 2}, Case{false, 10, 10, 2}, Case{true, 10, 10, 3}, Case{false, 4, 10, 0},
                          Case{true, 0, 0, 1}, Case{false, 0, 0, 0}})
        EXPECT_EQ(nilo::LevelDataSaver::Score(c.fullLives, c.gathered, c.total), c.stars)
            << c.fullLives << " " << c.gathered << "/" << c.total;
}

// A finish through the real components of a level scene, with the level's id from the scene manager.
class FinishTest : public ProgressTest {
protected:
    // Puts the four components that take part in a finish into one scene. The scene holds no level
    // id, so the name must also stand in the catalogue for the result to reach a record.
    void WriteLevel(const std::string& name) {
        WriteScene(name, R"([{"id": "lm", "name": "LevelManager", "components": [{"type": "LevelManager"}]},
                             {"id": "lives", "name": "Lives", "components": [{"type": "LifeController", "maxLifes": 3}]},
                             {"id": "snow", "name": "Collectables", "components": [{"type": "CollectableController"}]},
                             {"id": "saver", "name": "Saver", "components": [{"type": "LevelDataSaver"}]}])");
    }
    // Opens the level directly (as a reload would) and finishes it with this result.
    void Finish(const std::string& level, int gathered, int total, int livesLost) {
        ZorimSceneManager::_singleton->GetEngine().Loader().LoadScene(level);
        // The load takes effect in a later frame; until then the singletons used below don't
        // belong to this level.
        Frames(2);
        ASSERT_NE(nilo::LevelManager::singleton, nullptr);
        auto* snow = nilo::CollectableController::singleton;
        snow->currencyAmount = gathered;
        snow->totalAmount = total;
        // The 3 matches maxLifes in WriteLevel, so livesLost 0 means full lives and earns that
        // star. Change the two together.
        engine->FindComponent<nilo::LifeController>()->curLifes = 3 - livesLost;
        // The saver works inside this call: tests compare the stored records straight afterwards
        // without running a frame.
        nilo::LevelManager::singleton->OnLevelFinish.Raise();
    }
    using ZorimSceneManager = nilo::ZorimSceneManager;
};

TEST_F(FinishTest, AFinishOpensTheNextEntryThenStoresTheResultInTwoWrites) {
    for (const char* l : {"Level A", "Level B", "Level C"}) WriteLevel(l);
    ProgressManager& pm = Start();
    int saves = pm.SavesMade();
    Finish("Level A", 9, 10, 0);
    ASSERT_EQ(ZorimSceneManager::CurrentSceneID(), 3);
    // One write opens level 4 and one stores the result of level 3.
    EXPECT_EQ(pm.SavesMade() - saves, 2);
    EXPECT_TRUE(pm.IsOpen(4));
    // 9 of 10 is over half but not all, and no life was lost: 1 + 1 = 2 stars, after one finish.
    EXPECT_EQ(Stored()[0], (Record{3, true, true, 9, 10, 1, 2}));

    // A second finish with fewer: the best count stays, the stars are the latest, one more finish.
    Finish("Level A", 8, 10, 1);
    // 8 of 10 with a life lost gives one star, which replaces the earlier two, while the 9
    // gathered before is kept.
    EXPECT_EQ(Stored()[0], (Record{3, true, true, 9, 10, 2, 1}));

    // Losing changes nothing.
    saves = pm.SavesMade();
    nilo::LevelManager::singleton->OnLevelLost.Raise();
    EXPECT_EQ(pm.SavesMade(), saves);

    // The last index opens nothing new and writes once.
    saves = pm.SavesMade();
    // Level C is index 5, the last of six entries, so the write that opens a next entry falls
    // away. It was still closed here, yet its result is recorded.
    Finish("Level C", 10, 10, 0);
    EXPECT_EQ(pm.SavesMade() - saves, 1);
    EXPECT_EQ(Ids(pm.LevelsData()), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(pm.GetRating(5), 3);
}

// The next level is opened in the first of the finish's two writes: the copy the second write kept
// ("levelsData.prev") already holds it open, with the result not yet in. A crash between the two
// writes loses the result, never the way on.
TEST_F(FinishTest, TheFirstWriteOfAFinishAlreadyHoldsTheNextLevelOpen) {
    WriteLevel("Level A");
    Start();
    Finish("Level A", 9, 10, 0);
    std::ifstream in(std::filesystem::path(data.Path()) / "levelsData.prev", std::ios::binary);
    ASSERT_TRUE(in) << "no copy of the first write";
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stored reads the current entry under its own name, so the kept copy is decoded by hand with
    // the same schema.
    auto entry = engine::nrbf::Decode(bytes, nilo::kLevelRecordSchema, nullptr);
    ASSERT_TRUE(entry);
    const nilo::LevelRecords first = nilo::FromDictionary(std::get<engine::nrbf::RecordDictionary>(*entry));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], (Record{3, true, false, 0, 0, 0, 0})) << "the result comes in the second write";
    EXPECT_EQ(first[1], (Record{4, true, false, 0, 0, 0, 0})) << "the next level is open in the first";
    EXPECT_EQ(Stored()[0], (Record{3, true, true, 9, 10, 1, 2}));
}

TEST_F(FinishTest, ADisabledSaverRecordsNothing) {
    WriteLevel("Level A");
    ProgressManager& pm = Start();
    ZorimSceneManager::_singleton->GetEngine().Loader().LoadScene("Level A");
    Frames(2);
    ASSERT_NE(nilo::LevelManager::singleton, nullptr);
    // Finish would load the level and raise the event in one go, leaving no moment to switch the
    // saver off. Hence the load and the raise are spelled out in this test.
    engine->FindComponent<nilo::LevelDataSaver>()->SetEnabled(false);
    const int saves = pm.SavesMade();
    nilo::LevelManager::singleton->OnLevelFinish.Raise();
    EXPECT_EQ(pm.SavesMade(), saves);
    EXPECT_FALSE(pm.IsOpen(4));
}

TEST_F(FinishTest, AFinishBeforeAnEntryOfAnotherKindOpensThatEntry) {
    // The intro takes index 4 and moves Level B to 5, so the store starts with records for 3 and 5
    // alone.
    WriteCatalogue({{"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1}, {"Level A", 2}, {"Intro X", 3}, {"Level B", 2}});
    WriteLevel("Level A");
    ProgressManager& pm = Start();
    Finish("Level A", 0, 0, 0);
    // The finish opens index 3 + 1 = 4 whatever its kind. That entry had no record, so one is
    // added at the end: the list follows the order of creation, not of ids.
    EXPECT_EQ(Ids(pm.LevelsData()), (std::vector<int>{3, 5, 4}));
    EXPECT_TRUE(pm.IsOpen(4));
    EXPECT_EQ(pm.GetLastOpenedLevel()->id, 4);
    EXPECT_EQ(pm.GetRating(3), 1) << "no collectables: only the lives star";
}

// A tester's play earns nothing: while either switch is on, a finish leaves the records as they were.
TEST_F(FinishTest, AFinishWhileATesterSwitchIsOnIsNotSaved) {
    WriteLevel("Level A");
    ProgressManager& pm = Start();
    nilo::TesterMode::openedByTester = true;  // what the tester panel's opener does
    auto* tester = engine->CreateObject("Tester").AddComponent<nilo::TesterMode>();
    ASSERT_EQ(nilo::TesterMode::singleton, tester);
    const std::vector<Record> before = Stored();
    // Each pass has exactly one switch on, god mode first and then every level open, so either one
    // must be enough by itself to stop the saving.
    for (const bool godMode : {true, false}) {
        SCOPED_TRACE(godMode ? "god mode" : "every level open");
        tester->SetGodMode(godMode);
        tester->SetAllUnlocked(!godMode);
        const int saves = pm.SavesMade();
        Finish("Level A", 10, 10, 0);
        EXPECT_EQ(pm.SavesMade(), saves);
        EXPECT_EQ(Stored(), before);
        // Holds in the second pass too: opening every level for the tester leaves the store's own
        // record of level 4 closed.
        EXPECT_FALSE(pm.IsOpen(4));
    }
    // The last pass left god mode off, so this was the one switch still on.
    tester->SetAllUnlocked(false);
    Finish("Level A", 10, 10, 0);
    EXPECT_TRUE(pm.IsOpen(4)) << "both switches off: the finish counts again";
    // The finish count is 1, so the two finishes made under a switch were not counted later
    // either.
    EXPECT_EQ(Stored()[0], (Record{3, true, true, 10, 10, 1, 3}));
    engine.reset();  // the tester mode goes with its engine
}

}  // namespace
