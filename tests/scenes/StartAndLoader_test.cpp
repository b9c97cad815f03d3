// The start scene's reading time and touch, and the loading scene's bar, release and fall-back,
// through the real scene manager and progress store.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/ui_rect.h"
#include "scenes/LevelLoaderUI.h"
#include "scenes/ProgressManager.h"
#include "scenes/StartScene.h"
#include "scenes/ZorimSceneManager.h"
#include "scenes/scenes_fixture.h"

namespace {

using nilo::ZorimSceneManager;

class StartAndLoaderTest : public testsupport::ScenesFixture {
protected:
    StartAndLoaderTest() {
        WriteFirstScene(true);
        WriteScene("Loader", R"([{"id": "canvas", "name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
            {"id": "bar", "name": "Bar", "parent": "canvas", "components": [{"type": "UIRect", "pivot": [0, 0.5], "sizeDelta": [600, 24]}]},
            {"id": "ui", "name": "Loader Thing", "components": [{"type": "LevelLoaderUI", "loaderMask": "bar"}]}])");
        WriteCatalogue({{"FirstScene", 0}, {"Main Menu", 0}, {"Loader", 1}, {"Level A", 2}, {"Level B", 2}});
    }
    void WriteFirstScene(bool initializeOnStart) {
        WriteScene("FirstScene", std::string(R"([{"id": "sm", "name": "SceneManager", "components": [{"type": "ZorimSceneManager"}]},
            {"id": "pm", "name": "ProgressManager", "components": [{"type": "ProgressManager", "scenes": "Scenes"}]},
            {"id": "start", "name": "FirstScene Thing", "components": [{"type": "StartScene", "initializeOnStart": )") +
                               (initializeOnStart ? "true" : "false") + "}]}]");
    }
    void Begin() {
        StartEngine();
        Open("FirstScene");
    }
    void HoldKey(bool down) { engine::InputSystem::Of(*engine)->State().QueueKey(engine::Key::Space, down); }
    // The scene the last request asked for, by catalogue index (-1: none).
    int Requested() const {
        if (ZorimSceneManager::nextScenesData.empty()) return -1;
        return static_cast<int>(ZorimSceneManager::nextScenesData.back().sceneData -
                                ZorimSceneManager::sceneManagerData.sceneList.data());
    }
};

TEST_F(StartAndLoaderTest, AfterConsentTheLastOpenedLevelStartsAfterThreeAndAHalfRealSecondsEvenWhenTimeStands) {
    Begin();
    engine->SetTimeScale(0);
    Frames(208);  // 3.47 s
    EXPECT_TRUE(Showing("FirstScene"));
    Frames(4);
    EXPECT_TRUE(Showing("Loader"));
    EXPECT_EQ(Requested(), 3);
}

TEST_F(StartAndLoaderTest, ATouchStartsAtOnceAndTheReadingWaitIsCancelled) {
    nilo::ProgressManager* pm = nullptr;
    Begin();
    pm = nilo::ProgressManager::_singleton;
    pm->UnlockLevel(4);
    Frames(60);
    auto* start = engine->FindComponent<nilo::StartScene>();
    ASSERT_TRUE(start->curRoutine);
    HoldKey(true);
    Frames(1);
    EXPECT_TRUE(Showing("Loader"));
    EXPECT_EQ(Requested(), 4) << "the last opened level";
    EXPECT_TRUE(ZorimSceneManager::unloadScenesData.empty());
    Frames(240);
    EXPECT_TRUE(ZorimSceneManager::unloadScenesData.empty()) << "the reading wait made no second request";
}

TEST_F(StartAndLoaderTest, BeforeConsentATouchStartsNothing) {
    WriteFirstScene(false);
    Begin();
    HoldKey(true);
    Frames(300);
    EXPECT_TRUE(Showing("FirstScene"));
    auto* start = engine->FindComponent<nilo::StartScene>();
    start->Initialize();
    // The loading scene comes up from the engine's worker thread, so give it a few frames; a second
    // is still far short of the 3.5 s reading wait, so only the held touch can have started it.
    EXPECT_TRUE(FramesUntil([&] { return Showing("Loader"); }, 60)) << "once consent is given, the held touch goes on";
}

// A request made while the game stands still (a level left from a pause, a tutorial step): the
// loading scene gives the game its clock back when it comes up.
TEST_F(StartAndLoaderTest, TheLoadingSceneSetsTheTimeScaleBackToOne) {
    Begin();
    engine->SetTimeScale(0);
    ZorimSceneManager::LoadLevelByID(3);
    Frames(1);
    ASSERT_TRUE(Showing("Loader"));
    // The loading scene may already have handed over to the level: nothing after it changes the scale.
    ASSERT_TRUE(FramesUntil([&] {
        auto* loader = engine->FindComponent<nilo::LevelLoaderUI>();
        return (loader && loader->startRect.w > 0) || Showing("Level A");
    }));
    EXPECT_EQ(engine->TimeScale(), 1.0f);
}

TEST_F(StartAndLoaderTest, TheBarGrowsWithTheProgressAtItsDesignedHeightAndTheLevelIsReleasedWhenReady) {
    Begin();
    ZorimSceneManager::LoadLevelByID(3);
    Frames(1);
    ASSERT_TRUE(Showing("Loader"));
    auto* bar = engine->Find("Bar")->GetComponent<engine::UIRect>();
    auto* loader = engine->FindComponent<nilo::LevelLoaderUI>();
    ASSERT_TRUE(FramesUntil([&] { return loader->startRect.w > 0; }));
    // It starts from nothing and never runs ahead of the load; on a busy machine the load may
    // already be done by the loading scene's first frame.
    const float progressAtStart = loader->isNextLoaded ? 1.0f : ZorimSceneManager::GetAsyncLoadProgress();
    EXPECT_LE(bar->Size().x, progressAtStart * loader->startRect.w + 0.01f);
    const engine::Rect designed = loader->startRect;
    EXPECT_FLOAT_EQ(designed.w, 600);
    // The loads go on on their own thread: the bar shows the progress of its frame, never more than
    // now, never less than before.
    float last = 0;
    ASSERT_TRUE(FramesUntil([&] {
        if (!Showing("Loader")) return true;
        const float shown = bar->Size().x;
        // Once released, the load no longer counts as under way: the bar stays full until the level
        // replaces the loading scene, a frame or so later.
        const float progress = loader->isNextLoaded ? 1.0f : ZorimSceneManager::GetAsyncLoadProgress();
        EXPECT_LE(shown, progress * designed.w + 0.01f);
        EXPECT_GE(shown, last);
        last = shown;
        EXPECT_FLOAT_EQ(bar->Size().y, designed.h);
        return false;
    }));
    EXPECT_TRUE(Showing("Level A"));
    EXPECT_EQ(ZorimSceneManager::CurrentSceneID(), 3);
}

TEST_F(StartAndLoaderTest, ALevelThatFailsToLoadLeavesTheLoaderAndTenSecondsLaterTheMainMenuComes) {
    WriteScene("Level B", R"([{"id": "x", "components": [{"type": "NoSuchComponent"}]}])");
    Begin();
    engine::LogCapture log;
    ZorimSceneManager::LoadLevelByID(4);
    ASSERT_TRUE(FramesUntil([&] { return engine->FindComponent<nilo::LevelLoaderUI>() &&
                                         engine->FindComponent<nilo::LevelLoaderUI>()->isNextLoaded; }));
    EXPECT_TRUE(log.Contains("Level B.json"));
    EXPECT_TRUE(log.Contains("NoSuchComponent"));
    engine->SetTimeScale(0);
    Frames(594);  // 9.9 s
    EXPECT_TRUE(Showing("Loader"));
    EXPECT_EQ(Requested(), -1);
    Frames(8);
    EXPECT_TRUE(Requested() == 1 || Showing("Main Menu"));
    EXPECT_TRUE(FramesUntil([&] { return Showing("Main Menu"); }));
}

TEST_F(StartAndLoaderTest, ALoaderWithNothingToPrepareAlsoFallsBackToTheMainMenu) {
    Begin();
    ZorimSceneManager::LoadLevelByID(2);  // the loader itself: nothing to prepare
    Frames(2);
    ASSERT_TRUE(Showing("Loader"));
    Frames(598);
    EXPECT_EQ(Requested(), -1);
    Frames(4);
    EXPECT_TRUE(Requested() == 1 || Showing("Main Menu"));
    EXPECT_TRUE(FramesUntil([&] { return Showing("Main Menu"); }));
}

}  // namespace
