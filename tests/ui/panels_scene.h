#pragma once
// A level without a course for the panel tests: the level manager, lives, the snowflake counter,
// the real HUD and the real panels, and the scene manager the panels ask, on the real engine with
// the interface pass.
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "level/LevelManager.h"
#include "progress/CollectableController.h"
#include "progress/LifeController.h"
#include "scenes/LevelLoaderUI.h"
#include "scenes/SceneManagerData.h"
#include "scenes/ZorimSceneManager.h"
#include "app/host/InstallSystems.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"
#include "ui/GameUI.h"

namespace testsupport {

inline std::string PanelsScene(int maxLifes = 3) {
    return R"({"objects": [
      {"id": "lm", "name": "LevelManager", "components": [{"type": "LevelManager"}]},
      {"id": "lives", "name": "Lives", "components": [{"type": "LifeController", "maxLifes": )" +
           std::to_string(maxLifes) + R"(}]},
      {"id": "snow", "name": "Collectables", "components": [{"type": "CollectableController"}]},
      {"id": "hud", "template": "HUD"},
      {"id": "panels", "template": "GamePanels"},
      {"id": "scenes", "name": "ZorimSceneManager", "components": [{"type": "ZorimSceneManager"}]}]})";
}

class PanelsFixture : public GameFixture {
protected:
    // An engine of its own whose stores live in a temporary folder: a finish may save progress.
    PanelsFixture() {
        engine::EngineOptions options;
        options.dataDir = data.Path();
        engine.reset();
        engine = std::make_unique<engine::Engine>(nilo::GameEngineOptions(options));
        std::string error;
        EXPECT_TRUE(nilo::InstallSystems(*engine, nilo::SystemProfile::LogicWithInterface(), error)) << error;
    }

    // Loads the scene and runs until the level has started (0.5 s of real time).
    void StartLevel(const std::string& json = PanelsScene()) {
        ASSERT_TRUE(Load(json));
        Seconds(0.6);
        lm = nilo::LevelManager::singleton;
        ASSERT_TRUE(lm);
        ui = engine->FindComponent<nilo::GameUI>();
        ASSERT_TRUE(ui);
    }
    void Key(engine::Key key) {
        engine::InputState& s = engine::InputSystem::Of(*engine)->State();
        s.QueueKey(key, true);
        Frames(1);
        s.QueueKey(key, false);
        Frames(1);
    }
    void Back() { Key(engine::Key::Escape); }
    bool Shown(const std::string& name) {
        engine::SceneObject* o = engine->Find(name);  // active objects only
        return o != nullptr;
    }
    // Finishes the level as the finish trigger does and lets the 0.25 s finish delay pass.
    void Finish() {
        lm->FinishLevel(false);
        Seconds(0.3);
    }
    // Takes every life and one more, so the level is lost.
    void Lose() {
        auto* lives = engine->FindComponent<nilo::LifeController>();
        while (lives->TryDecreaseLifeCount(1)) {
        }
        lm->PlayerDeathHandler(false);
        Frames(1);
    }

    // The level has been replaced by the loading scene, which prepares the main menu (or, the
    // preparation being quick, already by the main menu).
    bool LeftForTheMainMenu() const {
        if (engine->ActiveScene() && engine->ActiveScene()->Name() == "Main Menu") return true;
        return engine->FindComponent<nilo::LevelLoaderUI>() && !nilo::ZorimSceneManager::nextScenesData.empty() &&
               nilo::ZorimSceneManager::nextScenesData.front().sceneData->scene.SceneName() == "Main Menu";
    }

    testsupport::TempDir data;
    nilo::LevelManager* lm = nullptr;
    nilo::GameUI* ui = nullptr;
};

}  // namespace testsupport
