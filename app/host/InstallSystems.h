#pragma once
// How the game is assembled on the engine: its options and its systems in frame order. The program,
// the scenario tests, the game's unit tests and the benchmarks all start the engine through here, so
// they run the same game.
#include <string>

#include "engine/core/engine.h"

namespace engine {
class RenderBackend;
}

namespace nilo {

// Which systems a run needs.
struct SystemProfile {
    enum class Sound { Off, Null, Device };

    engine::RenderBackend* backend = nullptr;  // the drawing pass; null: nothing is drawn
    bool interface = false;                    // the interface toolkit (strip, panels, taps)
    Sound sound = Sound::Off;                  // Null mixes on the engine's clock without a device
    bool services = false;                     // the analytics log and the ad network

    // Input and physics only: the game's unit tests, stepped frame by frame.
    static SystemProfile Logic() { return {}; }
    // Logic plus the interface toolkit, for unit tests that tap offers or buttons.
    static SystemProfile LogicWithInterface() { return {nullptr, true, Sound::Off, false}; }
    // Everything; drawn into an offscreen or null backend, sound mixed but never played.
    static SystemProfile Headless(engine::RenderBackend& backend) {
        return {&backend, true, Sound::Null, true};
    }
    // Everything, on the window and the sound device.
    static SystemProfile Window(engine::RenderBackend& backend) {
        return {&backend, true, Sound::Device, true};
    }
};

// Engine options carrying the game's own settings (its layer names) besides the given ones.
engine::EngineOptions GameEngineOptions(engine::EngineOptions options = {});

// Installs the profile's systems in the order they run each frame. False with a one-line reason
// (sound definitions that do not load).
bool InstallSystems(engine::Engine& engine, const SystemProfile& profile, std::string& error);

}  // namespace nilo
