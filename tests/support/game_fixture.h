#pragma once
// A real engine with physics for game tests: scenes from short JSON strings, stepped frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/InstallSystems.h"
#include "app/host/RunRecorder.h"
#include "engine/core/engine.h"
#include "engine/core/scene_file.h"
#include "engine/core/asset_store.h"

namespace testsupport {

class GameFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit GameFixture(const nilo::SystemProfile& systems = nilo::SystemProfile::Logic()) {
        engine = std::make_unique<engine::Engine>(nilo::GameEngineOptions());
        std::string error;
        EXPECT_TRUE(nilo::InstallSystems(*engine, systems, error)) << error;
        recorder = std::make_unique<nilo::RunRecorder>(*engine);
        recorder->Begin("test");
    }
    ~GameFixture() override { engine.reset(); }

    // Builds a scene from a JSON text and makes it live; fails the test with the loader's message.
    engine::Scene* Load(const std::string& json, const std::string& name = "Test") {
        std::string error;
        auto scene = engine::BuildSceneFromText(engine->Assets(), name + ".json", json, error);
        EXPECT_TRUE(scene) << error;
        if (!scene) return nullptr;
        return &engine->AddLoadedScene(std::move(scene), engine::LoadMode::Single);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    engine::SceneObject* Find(const std::string& name) { return engine->Find(name); }
    template <class T>
    T* Get(const std::string& objectName) {
        engine::SceneObject* o = engine->Find(objectName);
        EXPECT_TRUE(o) << objectName;
        return o ? o->GetComponent<T>() : nullptr;
    }

    std::unique_ptr<engine::Engine> engine;
    // What the run line would say, from the level's events, as in a headless run.
    std::unique_ptr<nilo::RunRecorder> recorder;
};

}  // namespace testsupport
