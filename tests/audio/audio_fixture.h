#pragma once
// A game engine with the real audio service (null backend: the engine's clock drives the mix, and
// tests can pull blocks) and the game's own sound set, with both stores in a fresh folder.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace testsupport {

class AudioFixture : public GameFixture {
protected:
    AudioFixture() {
        Restart();
        EXPECT_EQ(audio->LoadError(), "");
    }

    // A new engine on the data folder, as the game is when it starts again.
    void Restart() {
        engine.reset();
        engine::EngineOptions options;
        options.dataDir = data.Path();
        engine = std::make_unique<engine::Engine>(nilo::GameEngineOptions(options));
        std::string error;
        EXPECT_TRUE(nilo::InstallSystems(*engine, nilo::SystemProfile::Logic(), error)) << error;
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
