// The consent question on a first scene of the real consent screen, with the saved-game store in
// a real temporary folder: asked once, OK and cancel, the second launch, the panel that grants and
// takes consent back, and the privacy page.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsManager.h"
#include "ads/AdvertFront.h"
#include "app/host/InstallSystems.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/input/input_system.h"
#include "engine/platform/web_pages.h"
#include "engine/storage/saved_game_store.h"
#include "engine/ui/ui_rect.h"
#include "common/GlobalParams.h"
#include "scenes/StartScene.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "ui/AdsConsentUI.h"
#include "ui/ConsentUI.h"

using namespace nilo;

namespace {

constexpr const char* kFirstScene = R"({"objects": [
    {"id": "start", "name": "StartScene", "components": [{"type": "StartScene"}]},
    {"id": "consent", "template": "ConsentScreen"},
    {"id": "scenes", "name": "ZorimSceneManager", "components": [{"type": "ZorimSceneManager"}]},
    {"id": "settings", "name": "Settings", "components": [{"type": "ConsentUI", "consentPanel": "panel"}]},
    {"id": "panel", "name": "Consent Panel"}]})";

class Consent : public ::testing::Test {
protected:
    // One launch of the game on the same data folder.
    void Launch() {
        engine.reset();
        engine::EngineOptions options;
        options.dataDir = data.Path();
        engine = std::make_unique<engine::Engine>(GameEngineOptions(options));
        std::string error;
        ASSERT_TRUE(InstallSystems(*engine, SystemProfile::LogicWithInterface(), error)) << error;
        InstallAdvertFront(*engine);  // as the host does before the first scene
        auto scene = engine::BuildSceneFromText(engine->Assets(), "FirstScene.json", kFirstScene, error);
        ASSERT_TRUE(scene) << error;
        engine->AddLoadedScene(std::move(scene), engine::LoadMode::Single);
        Frames(2);
        start = engine->FindComponent<StartScene>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60);
    }
    void Tap(const std::string& name) {
        engine::SceneObject* o = engine->Find(name);
        ASSERT_TRUE(o) << name;
        engine::Vec2 at;
        ASSERT_TRUE(o->GetComponent<engine::UIRect>()->ScreenCentre(at));
        auto& s = engine::InputSystem::Of(*engine)->State();
        s.QueuePointer({engine::PointerPhase::Down, 0, at});
        s.QueuePointer({engine::PointerPhase::Up, 0, at});
        Frames(2);
    }
    std::optional<bool> Stored() {
        return engine::SavedGameStore(data.Path()).LoadBool(GlobalParams::SAVE_PARAMS_CONSENT);
    }
    bool ScreenShown() { return engine->Find("Consent Screen") != nullptr; }

    testsupport::TempDir data;
    std::unique_ptr<engine::Engine> engine;
    // The tap on OK may also be the touch that skips the reading time: the start scene can be gone
    // (replaced by the loading scene) by the time the test looks.
    engine::Ref<StartScene> start;
    bool StartGoesOn() const { return !start || start->isInited; }
};

TEST_F(Consent, TheFirstLaunchAsksUntilOKWhichIsStoredAndLetsTheStartGoOn) {
    Launch();
    EXPECT_FALSE(engine::SavedGameStore(data.Path()).Exists(GlobalParams::SAVE_PARAMS_CONSENT));
    Frames(300);
    EXPECT_TRUE(ScreenShown()) << "the question waits for an answer";
    EXPECT_FALSE(start->isInited);
    Tap("OK");
    EXPECT_EQ(Stored(), true);
    EXPECT_FALSE(ScreenShown());
    EXPECT_TRUE(StartGoesOn()) << "the start scene's wait begins";

    Launch();  // the second launch asks nothing
    EXPECT_FALSE(ScreenShown());
    EXPECT_TRUE(StartGoesOn());
}

TEST_F(Consent, CancelStoresNoClosesTheScreenLetsTheStartGoOnAndTheNextLaunchAsksAgain) {
    Launch();
    Tap("Cancel");
    EXPECT_EQ(Stored(), false);
    EXPECT_FALSE(ScreenShown());
    EXPECT_TRUE(StartGoesOn()) << "a no keeps the adverts off, not the game";
    Launch();
    EXPECT_TRUE(ScreenShown());
}

// The answer decides whether the adverts start: a no never, OK once, and a stored yes once at the
// next launch.
TEST_F(Consent, OKAndAStoredYesStartTheAdvertsOnceACancelNever) {
    auto started = [this] { return AdsManager::singleton ? AdsManager::singleton->TimesInitialized() : -1; };
    Launch();
    EXPECT_EQ(started(), 0) << "nothing before the answer";
    Tap("Cancel");
    Frames(2);
    EXPECT_EQ(started(), 0) << "after Cancel";
    Launch();
    ASSERT_TRUE(ScreenShown());
    EXPECT_EQ(started(), 0);
    Tap("OK");
    Frames(2);
    EXPECT_EQ(started(), 1) << "after OK";
    Launch();
    EXPECT_FALSE(ScreenShown());
    Frames(2);
    EXPECT_EQ(started(), 1) << "at a launch with the yes stored";
}

TEST_F(Consent, ADamagedAnswerCountsAsNoAnswer) {
    data.Write(GlobalParams::SAVE_PARAMS_CONSENT, "not a saved bool");
    Launch();
    EXPECT_TRUE(ScreenShown());
    Tap("OK");
    EXPECT_EQ(Stored(), true);
}

TEST_F(Consent, ThePanelGrantsAndRevokesAndRevokingReturnsToTheFirstScene) {
    Launch();
    auto* panel = engine->FindComponent<ConsentUI>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->consentPanel->ActiveSelf()) << "hidden until its button opens it";
    panel->OnOpenConsentPanelClick();
    EXPECT_TRUE(panel->consentPanel->ActiveSelf());
    panel->OnConsentGranted();
    EXPECT_EQ(Stored(), true);
    EXPECT_FALSE(panel->consentPanel->ActiveSelf());

    engine::LogCapture log;
    panel->OnConsentRevoked();
    EXPECT_EQ(Stored(), false);
    Frames(1);
    // The first scene loads, or (in a build without it) its load is reported as missing.
    const bool shown = engine->ActiveScene() && engine->ActiveScene()->Name() == GlobalParams::SCENE_FIRST;
    EXPECT_TRUE(shown || log.Contains("'" + GlobalParams::SCENE_FIRST + "'")) << "the first scene is asked for: " << log.Text();
}

TEST_F(Consent, APanelWithoutItsPanelObjectRemovesItself) {
    Launch();
    engine::SceneObject& o = engine->CreateObject("Bare");
    o.AddComponent<ConsentUI>();
    Frames(1);
    EXPECT_EQ(o.GetComponent<ConsentUI>(), nullptr);
}

TEST_F(Consent, ThePrivacyPageIsTheOneShippedWithTheGame) {
    Launch();
    Tap("Privacy policy");
    const auto& opened = engine::WebPages::Of(*engine).Requested();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("file://", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("/assets/privacy.html"), std::string::npos) << opened[0];
    EXPECT_TRUE(ScreenShown()) << "reading the page answers nothing";
}

// The game as a player starts it: the first launch waits on the question until OK, then opens the
// first level; the second launch goes there without asking.
TEST(ConsentLaunch, TheRealFirstSceneAsksOnceAndThenStartsTheGame) {
    const testsupport::TempDir data;
    data.Write("ok.txt", "1.0 tap-object \"OK\"\n");
    const std::string nilo = std::string("NILO_ASSETS='") + NILO_SOURCE_DIR + "/assets' '" + NILO_EXE +
                             "' --headless --data-dir '" + data.Path() + "' ";
    const testsupport::CommandResult waiting = testsupport::RunCommand(nilo + "--seconds 6 2>/dev/null");
    ASSERT_EQ(waiting.exitCode, 0);
    EXPECT_NE(waiting.LastLine().find("\"total\":0,"), std::string::npos) << "no level without an answer: " << waiting.LastLine();

    const testsupport::CommandResult first = testsupport::RunCommand(nilo + "--seconds 8 --input '" + data.File("ok.txt") + "' 2>/dev/null");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(engine::SavedGameStore(data.Path()).LoadBool(GlobalParams::SAVE_PARAMS_CONSENT), true);
    EXPECT_EQ(first.LastLine().find("\"total\":0,"), std::string::npos) << "the first level runs: " << first.LastLine();

    const testsupport::CommandResult second = testsupport::RunCommand(nilo + "--seconds 6 2>/dev/null");
    EXPECT_EQ(second.LastLine().find("\"total\":0,"), std::string::npos) << "straight into the level: " << second.LastLine();
}

// A new player who says no to adverts still plays: after Cancel the first level opens.
TEST(ConsentLaunch, AfterCancelTheRealFirstSceneStillStartsTheGame) {
    const testsupport::TempDir data;
    data.Write("cancel.txt", "1.0 tap-object \"Cancel\"\n");
    const std::string nilo = std::string("NILO_ASSETS='") + NILO_SOURCE_DIR + "/assets' '" + NILO_EXE +
                             "' --headless --data-dir '" + data.Path() + "' ";
    const testsupport::CommandResult run = testsupport::RunCommand(nilo + "--seconds 8 --input '" + data.File("cancel.txt") + "' 2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(engine::SavedGameStore(data.Path()).LoadBool(GlobalParams::SAVE_PARAMS_CONSENT), false);
    EXPECT_EQ(run.LastLine().find("\"total\":0,"), std::string::npos) << "the first level runs: " << run.LastLine();
}

}  // namespace
