// The scene manager on the real engine: requests through the loading scene with held activation,
// the intro-then-level pair, direct loads, the next-level search and superseded requests.
#include "scenes/ZorimSceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "level/LevelManager.h"
#include "level/MovableObject.h"
#include "scenes/scenes_fixture.h"

namespace {

using nilo::ZorimSceneManager;

// Fixture that has the engine running and the first scene open before a test body begins. Tests
// then make requests through the manager's static functions, step frames, and look both at what
// shows and at its two lists: nextScenesData for loads still to be released, unloadScenesData for
// those being discarded.
class SceneManagerTest : public testsupport::ScenesFixture {
protected:
    SceneManagerTest() {
        WriteScene("FirstScene", R"([{"id": "sm", "name": "SceneManager", "components": [{"type": "ZorimSceneManager"}]},
                                     {"id": "thing", "name": "FirstScene Thing"}])");
        // Level A, index 3, names item 4 as its intro, so a request for 3 prepares two scenes.
        // Level B, index 5, has no intro and prepares one. The intro between the two levels also
        // gives the next-level search something to skip.
        WriteCatalogue({{"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1}, {"Level A", 2, 4}, {"Intro X", 3}, {"Level B", 2}});
        StartEngine();
        Open("FirstScene");
        played = ZorimSceneManager::OnPlaySceneLoaded.Subscribe([this](std::string name) { playLoaded.push_back(name); });
    }
    // Waits until every tracked load is prepared up to its held activation.
    bool AllPrepared() {
        // A held load stops at 0.9, which the manager counts as complete, so 1 means ready for
        // release and not yet shown. The result tells whether that happened within the wait, so
        // callers assert it.
        return FramesUntil([] { return ZorimSceneManager::GetAsyncLoadProgress() >= 1.0f; });
    }
    std::vector<std::string> playLoaded;
    // Declared after playLoaded and so destroyed before it: the callback writes to that list.
    engine::Subscription played;
};

TEST_F(SceneManagerTest, LevelWithIntroIsPreparedAsTwoHeldLoadsAndReleasedOneAtATime) {
    ZorimSceneManager::LoadLevelByID(3);
    Frames(1);
    EXPECT_TRUE(Showing("Loader"));
    // The loading scene is no level, so no level counts as running until the requested one itself
    // has come up.
    EXPECT_EQ(ZorimSceneManager::CurrentSceneID(), -1);
    // The order matters: StartPreloadedScene releases the front entry, so the intro has to stand
    // before its level.
    ASSERT_EQ(ZorimSceneManager::nextScenesData.size(), 2u);
    EXPECT_EQ(ZorimSceneManager::nextScenesData[0].sceneData->scene.SceneName(), "Intro X");
    EXPECT_EQ(ZorimSceneManager::nextScenesData[1].sceneData->scene.SceneName(), "Level A");

    ASSERT_TRUE(AllPrepared());
    ASSERT_EQ(ZorimSceneManager::nextScenesData.size(), 2u);
    EXPECT_EQ(ZorimSceneManager::nextScenesData[0].asyncOperation->priority, 100);
    EXPECT_EQ(ZorimSceneManager::nextScenesData[1].asyncOperation->priority, 99);
    // Loaded as far as they can go without being released. The overall progress reads 1 at the
    // same moment.
    for (auto& entry : ZorimSceneManager::nextScenesData) EXPECT_FLOAT_EQ(entry.asyncOperation->Progress(), 0.9f);
    Frames(5);
    EXPECT_TRUE(Showing("Loader")) << "nothing activates while held";

    // Returns the name of the scene it released. The scene itself appears in the next frame, and
    // its entry then leaves the list, which moves the level to the front.
    EXPECT_EQ(ZorimSceneManager::StartPreloadedScene(), "Intro X");
    Frames(1);
    EXPECT_TRUE(Showing("Intro X"));
    EXPECT_FALSE(Showing("Loader"));
    EXPECT_EQ(ZorimSceneManager::CurrentSceneID(), -1);
    ASSERT_EQ(ZorimSceneManager::nextScenesData.size(), 1u);
    EXPECT_EQ(ZorimSceneManager::nextScenesData[0].sceneData->scene.SceneName(), "Level A");
    Frames(5);
    EXPECT_TRUE(Showing("Intro X")) << "the level waits for the intro to release it";
    // Neither the loading scene nor the intro is announced as a play scene; the level is, once,
    // after its own release.
    EXPECT_TRUE(playLoaded.empty());

    EXPECT_EQ(ZorimSceneManager::StartPreloadedScene(), "Level A");
    Frames(1);
    EXPECT_TRUE(Showing("Level A"));
    EXPECT_FALSE(Showing("Intro X"));
    EXPECT_EQ(ZorimSceneManager::CurrentSceneID(), 3);
    EXPECT_EQ(playLoaded, (std::vector<std::string>{"Level A"}));
    EXPECT_TRUE(ZorimSceneManager::nextScenesData.empty());
    // An empty name is the answer on an empty list, so a call too many does no harm to the running
    // level.
    EXPECT_EQ(ZorimSceneManager::StartPreloadedScene(), "") << "nothing pending, nothing released";
}

TEST_F(SceneManagerTest, ProgressCountsEveryTrackedLoadAndIsZeroBeforeAnyHasBegun) {
    EXPECT_EQ(ZorimSceneManager::GetAsyncLoadProgress(), 0.0f);
    ZorimSceneManager::LoadLevelByID(3);
    EXPECT_EQ(ZorimSceneManager::GetAsyncLoadProgress(), 0.0f) << "loads begin one frame after the request";
    ASSERT_TRUE(AllPrepared());
    // Both at 0.9 make 1; a released and completed one leaves the list.
    ZorimSceneManager::StartPreloadedScene();
    // The frame lets the intro finish and leave the list. The level remains at 0.9, which alone
    // makes 1 again.
    Frames(1);
    EXPECT_FLOAT_EQ(ZorimSceneManager::GetAsyncLoadProgress(), 1.0f);
}

TEST_F(SceneManagerTest, DirectLoadsReplaceTheScenesAtTheEndOfTheFrameAndReloadKeepsTheLevelId) {
    // This scene and the next are not in the catalogue; the direct loads find them by name. They
    // can be written after the engine has started because a scene file is read when it is loaded.
    WriteScene("Level Load Menu", R"([{"id": "t", "name": "Level Load Menu Thing"}])");
    WriteScene("Intro7.1", R"([{"id": "t", "name": "Intro7.1 Thing"}])");
    struct Case {
        void (*load)();
        std::string shows;
    };
    // The first scene comes last because it contains a manager of its own, which sets up the check
    // for a second copy after the loop.
    for (const Case& c : {Case{&ZorimSceneManager::LoadLevelMenu, "Level Load Menu"},
                          Case{&ZorimSceneManager::LoadMainMenuSync, "Main Menu"},
                          Case{&ZorimSceneManager::LoadFinalScene, "Intro7.1"},
                          Case{&ZorimSceneManager::LoadFirstScene, "FirstScene"}}) {
        c.load();
        Frames(1);
        EXPECT_TRUE(Showing(c.shows)) << c.shows;
        // One scene means the old one was replaced and not added to. The persistent scene, where
        // the manager lives, is not part of this count.
        EXPECT_EQ(engine->LoadedScenes().size(), 1u) << c.shows;
        EXPECT_EQ(ZorimSceneManager::CurrentSceneID(), -1) << c.shows;
    }
    // The manager has to sit in the persistent scene to outlast loads that replace the others.
    EXPECT_EQ(ZorimSceneManager::_singleton->Object().GetScene(), &engine->PersistentScene());
    EXPECT_EQ(engine->FindComponents<ZorimSceneManager>().size(), 1u) << "the first scene's second copy removed itself";

    ZorimSceneManager::LoadLevelByID(5);
    ASSERT_TRUE(AllPrepared());
    ZorimSceneManager::StartPreloadedScene();
    Frames(1);
    ASSERT_EQ(ZorimSceneManager::CurrentSceneID(), 5);
    // The reload skips the loading scene: the level is back after one frame with nothing to
    // release, and its id is found again.
    ZorimSceneManager::ReloadCurrentLevel();
    Frames(1);
    EXPECT_TRUE(Showing("Level B"));
    EXPECT_EQ(ZorimSceneManager::CurrentSceneID(), 5);
}

// A manager switched off no longer follows the scenes: a level loaded meanwhile is not taken for
// the running one, and nobody hears of it through the manager.
TEST_F(SceneManagerTest, ADisabledManagerIgnoresSceneLoads) {
    int heard = 0;
    engine::Subscription sub = ZorimSceneManager::OnSceneLoaded.Subscribe([&](engine::Scene&) { ++heard; });
    ZorimSceneManager::_singleton->SetEnabled(false);
    std::string error;
    // Goes straight to the engine's loader, past the manager. Level B is in the catalogue, so a
    // manager that was switched on would have taken it as level 5.
    ASSERT_TRUE(engine->Loader().LoadSceneNow("Level B", engine::LoadMode::Single, &error)) << error;
    Frames(1);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(ZorimSceneManager::CurrentSceneID(), -1);
}

TEST_F(SceneManagerTest, NextLevelIsTheFirstLevelAfterTheRunningOneSkippingOtherKinds) {
    struct Case {
        int running;
        bool available;
        int requested;  // -1: nothing requested
    };
    for (const Case& c : {Case{3, true, 5}, Case{5, false, -1}}) {
        // The running level is set by hand, which spares loading it; the search starts from this
        // index. From 3 it passes the intro at 4 and finds 5, and from 5 it reaches the end of the
        // list.
        ZorimSceneManager::currentLevelId = c.running;
        // Drops the entry of the case before, so that what is found below comes from this case's
        // request.
        ZorimSceneManager::nextScenesData.clear();
        EXPECT_EQ(ZorimSceneManager::IsNextAvailible(), c.available) << c.running;
        ZorimSceneManager::LoadNextLevel();
        if (c.requested < 0) {
            EXPECT_TRUE(ZorimSceneManager::nextScenesData.empty()) << c.running;
        } else {
            ASSERT_EQ(ZorimSceneManager::nextScenesData.size(), 1u);
            // Entries point into the catalogue's own list, so comparing addresses proves which
            // item was requested.
            EXPECT_EQ(ZorimSceneManager::nextScenesData[0].sceneData, &ZorimSceneManager::sceneManagerData.sceneList[5]);
        }
        Frames(1);
    }
}

TEST_F(SceneManagerTest, ANewRequestWhileAnIntroShowsDiscardsTheHeldLevelWhichNeverAppears) {
    ZorimSceneManager::LoadLevelByID(3);
    ASSERT_TRUE(AllPrepared());
    ZorimSceneManager::StartPreloadedScene();
    Frames(1);
    ASSERT_TRUE(Showing("Intro X"));
    // A shared copy keeps the operation alive after its entry has left the manager's lists, so its
    // end can still be checked below.
    std::shared_ptr<engine::AsyncOperation> heldLevel = ZorimSceneManager::nextScenesData.at(0).asyncOperation;

    ZorimSceneManager::LoadMainMenu();
    // The level's load had already begun, so it can't just be forgotten: it moves to the list of
    // loads to discard and stays there until it has ended.
    ASSERT_EQ(ZorimSceneManager::unloadScenesData.size(), 1u);
    EXPECT_EQ(ZorimSceneManager::unloadScenesData[0].asyncOperation, heldLevel);
    Frames(1);
    EXPECT_TRUE(Showing("Loader"));
    // Done here means that the load has ended, not that the level was shown; the checks further
    // down make sure it wasn't.
    EXPECT_TRUE(heldLevel->IsDone());
    EXPECT_TRUE(ZorimSceneManager::unloadScenesData.empty()) << "its entry leaves once its load has ended";

    ASSERT_TRUE(AllPrepared());
    EXPECT_EQ(ZorimSceneManager::StartPreloadedScene(), "Main Menu");
    Frames(1);
    EXPECT_TRUE(Showing("Main Menu"));
    // The frame runs in the loop's step, so the level is looked for before the first frame and
    // again after each of the next four.
    for (int i = 0; i < 5; ++i, Frames(1)) EXPECT_FALSE(Showing("Level A"));
    EXPECT_TRUE(playLoaded.empty()) << "a discarded level is no level that has loaded";
}

TEST_F(SceneManagerTest, ASecondRequestInTheSameFrameDropsTheFirstWithoutTouchingTheEngine) {
    ZorimSceneManager::LoadLevelByID(3);
    ZorimSceneManager::LoadLevelByID(5);
    // Loads begin a frame after their request. The first request had none under way yet, so there
    // is nothing to discard, unlike with a held level.
    EXPECT_TRUE(ZorimSceneManager::unloadScenesData.empty());
    // One entry, for Level B: the intro and the level of the first request are both gone.
    ASSERT_EQ(ZorimSceneManager::nextScenesData.size(), 1u);
    Frames(1);
    // Only the second request's load begun: the first request's routines found the list refilled.
    EXPECT_EQ(engine->Loader().PendingOperations(), 1u);
    ASSERT_TRUE(AllPrepared());
    EXPECT_EQ(ZorimSceneManager::StartPreloadedScene(), "Level B");
    Frames(1);
    EXPECT_TRUE(Showing("Level B"));
}

TEST_F(SceneManagerTest, RequestsThatNameNothingToPrepare) {
    // Past the end, or a loader or intro item: the loading scene shows with nothing to prepare.
    for (int id : {6, 2, 4}) {
        ZorimSceneManager::LoadLevelByID(id);
        Frames(2);
        EXPECT_TRUE(Showing("Loader")) << id;
        EXPECT_TRUE(ZorimSceneManager::nextScenesData.empty()) << id;
    }
    // A name that no scene has: nothing is loaded, the current scene stays.
    ZorimSceneManager::LoadMainMenuSync();
    Frames(1);
    // Unlike an id without a scene to prepare, an unknown name doesn't even bring up the loading
    // scene.
    ZorimSceneManager::LoadLevelByName("No Such Scene");
    Frames(2);
    EXPECT_TRUE(Showing("Main Menu"));
}

TEST_F(SceneManagerTest, LoadByNameRequestsTheFirstSceneWhoseNameContainsTheText) {
    ZorimSceneManager::LoadLevelByName("Level");
    // "Level" is contained in both level names, and Level A stands first. A request by name brings
    // the intro along just as one by id does, so the level is the second entry.
    ASSERT_EQ(ZorimSceneManager::nextScenesData.size(), 2u);
    EXPECT_EQ(ZorimSceneManager::nextScenesData[1].sceneData->scene.SceneName(), "Level A");
}

TEST_F(SceneManagerTest, WorldObjectMadeBeforeTheLevelJoinsItsShiftsOnceTheLevelHasLoaded) {
    // Replaces the fixture's Level B with one that has a LevelManager, which the shift needs.
    WriteScene("Level B", R"([{"id": "t", "name": "Level B Thing"},
                              {"id": "lm", "name": "LevelManager", "components": [{"type": "LevelManager"}]}])");
    engine::SceneObject& early = engine->CreateObject("Early Cloud");
    early.AddComponent<nilo::MovableObject>();
    // Without this the object would go with the first scene when the loading scene replaces it.
    engine->KeepAcrossLoads(&early);
    // The point of the test: the object is created while there is no level it could join, so it
    // has to be picked up later, when the level has loaded.
    ASSERT_EQ(nilo::LevelManager::singleton, nullptr);

    ZorimSceneManager::LoadLevelByID(5);
    ASSERT_TRUE(AllPrepared());
    ZorimSceneManager::StartPreloadedScene();
    Frames(1);
    ASSERT_NE(nilo::LevelManager::singleton, nullptr);
    // Read after the load and just before the shift, so the difference of 4 comes from SetOffset
    // alone.
    const float x = early.GetTransform().Position().x;
    nilo::LevelManager::singleton->SetOffset(4);
    EXPECT_FLOAT_EQ(early.GetTransform().Position().x, x + 4);
}

}  // namespace
