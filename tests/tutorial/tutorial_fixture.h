#pragma once
// The real engine for the tutorial tests: its stores in a temporary folder, scenes from the real files
// or from short JSON texts, stepped frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/host/InstallSystems.h"
#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/scene_file.h"
#include "support/temp_dir.h"

namespace testsupport {

class TutorialFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    TutorialFixture() { StartEngine(); }
    ~TutorialFixture() override { engine.reset(); }

    // A fresh engine over the same data folder: the program started again.
    void StartEngine() {
        engine.reset();
        engine::EngineOptions options;
        options.dataDir = data.Path();
        engine = std::make_unique<engine::Engine>(nilo::GameEngineOptions(options));
        std::string error;
        ASSERT_TRUE(nilo::InstallSystems(*engine, nilo::SystemProfile::LogicWithInterface(), error)) << error;
    }
    engine::Scene* LoadFile(const std::string& sceneName) {
        std::string error;
        auto scene = engine::LoadSceneFile(engine->Assets(), sceneName, error);
        EXPECT_TRUE(scene) << error;
        return scene ? &engine->AddLoadedScene(std::move(scene), engine::LoadMode::Single) : nullptr;
    }
    engine::Scene* LoadText(const std::string& json) {
        std::string error;
        auto scene = engine::BuildSceneFromText(engine->Assets(), "Test.json", json, error);
        EXPECT_TRUE(scene) << error;
        return scene ? &engine->AddLoadedScene(std::move(scene), engine::LoadMode::Single) : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Runs until the condition holds; false after the given seconds.
    template <class F>
    bool RunUntil(F&& condition, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (condition()) return true;
            engine->RunFrame(kFrame);
        }
        return condition();
    }
    bool Shown(const std::string& name) {
        engine::SceneObject* o = engine->Find(name);
        return o && o->ActiveInHierarchy();
    }

    TempDir data;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testsupport
