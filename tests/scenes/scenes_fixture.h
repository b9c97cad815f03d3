#pragma once
// A real engine on a temporary assets folder (a catalogue and one small scene file per entry) and a
// temporary data folder for the stores; frames run with the scene loader's worker thread for real.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input_system.h"
#include "app/host/InstallSystems.h"
#include "support/temp_dir.h"

namespace testsupport {

struct CatalogueItem {
    std::string name;
    int kind;       // 0 Menu, 1 Loader, 2 Level, 3 Intro
    int intro = -1; // catalogue index of the level's intro
    int world = 0;  // the level's world; 0 writes none
};

class ScenesFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    ~ScenesFixture() override { engine.reset(); }

    // Writes Scenes.json and a scene file for every item that has none yet: one object named
    // "<name> Thing", so a test sees which scene is showing.
    void WriteCatalogue(const std::vector<CatalogueItem>& items) {
        std::string list;
        for (const CatalogueItem& item : items) {
            if (!list.empty()) list += ",\n";
            list += R"({"scene": {"sceneName": ")" + item.name + R"("}, "sceneType": )" + std::to_string(item.kind);
            if (item.intro >= 0) list += R"(, "intro": )" + std::to_string(item.intro);
            if (item.world > 0) list += R"(, "world": )" + std::to_string(item.world);
            list += "}";
            if (!written_.count(item.name))
                WriteScene(item.name, R"([{"id": "thing", "name": ")" + item.name + R"( Thing"}])");
        }
        assets.Write("Scenes.json", "{\"sceneList\": [\n" + list + "\n]}");
    }
    void WriteScene(const std::string& name, const std::string& objectsJson) {
        assets.Write("scenes/" + name + ".json", R"({"objects": )" + objectsJson + "}");
        written_.insert(name);
    }
    void StartEngine() {
        engine::EngineOptions options;
        options.assetDir = assets.Path();
        options.dataDir = data.Path();
        engine = std::make_unique<engine::Engine>(nilo::GameEngineOptions(options));
        std::string error;
        ASSERT_TRUE(nilo::InstallSystems(*engine, nilo::SystemProfile::LogicWithInterface(), error)) << error;
    }
    // Loads a scene now, as the host does at start-up.
    void Open(const std::string& sceneName) {
        std::string error;
        ASSERT_TRUE(engine->Loader().LoadSceneNow(sceneName, engine::LoadMode::Single, &error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }
    // Frames until the condition holds, giving the loader's thread time between them. The bound is
    // generous: the thread is as slow as a busy machine makes it, and the wait ends when it is done.
    bool FramesUntil(const std::function<bool()>& condition, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            engine->RunFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    bool Showing(const std::string& sceneName) const { return engine->Find(sceneName + " Thing") != nullptr; }

    TempDir assets;
    TempDir data;
    std::unique_ptr<engine::Engine> engine;

private:
    std::set<std::string> written_;
};

}  // namespace testsupport
