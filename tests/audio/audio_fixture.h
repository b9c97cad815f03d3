#pragma once
// A game engine with the real audio service (null backend: the engine's clock drives the mix, and
// tests can pull blocks) and the game's own sound set, with both stores in a fresh folder.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/storage/data_folder.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace testsupport {

class AudioFixture : public GameFixture {
protected:
    AudioFixture() {
        engine::SetDataFolderOverride(data.Path());
        audio = &engine::AudioService::Install(*engine);
        EXPECT_EQ(audio->LoadError(), "");
    }
    ~AudioFixture() override {
        engine.reset();
        engine::ClearDataFolderOverride();
    }

    // A second engine on the same data folder, as the game is when it starts again.
    void Restart() {
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        engine::InputSystem::Install(*engine);
        engine::Physics2D::Install(*engine);
        audio = &engine::AudioService::Install(*engine);
    }

    float Decibels(const char* parameter) {
        float db = 99;
        EXPECT_TRUE(audio->Mixer().GetFloat(parameter, db)) << parameter;
        return db;
    }
    // Names of the clips sounding now, in the order they started.
    std::vector<std::string> Sounding() {
        std::vector<std::string> names;
        for (auto& v : audio->System().ActiveVoices()) names.push_back(v.clip);
        return names;
    }
    size_t CountSounding(const std::string& clip) {
        auto names = Sounding();
        return size_t(std::count(names.begin(), names.end(), clip));
    }
    std::vector<float> Pull(size_t frames = 1024) { return audio->System().Pull(frames); }

    TempDir data;
    engine::AudioService* audio = nullptr;
};

inline bool AllZero(const std::vector<float>& block) {
    return std::all_of(block.begin(), block.end(), [](float s) { return s == 0.0f; });
}

}  // namespace testsupport
