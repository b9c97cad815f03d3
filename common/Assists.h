#pragma once
// The assists a player can switch on in the settings, kept in the preferences and off by default:
// the game speed ("GAME_SPEED_PERCENT": 100, 90, 80, 70 or 60; everything the world does slows
// alike, through the engine's game speed, so a level plays the same at a speed every time) and
// reduced flashing ("REDUCE_FLASHING": 0 or 1; the storm's lightning becomes a slow glow). A result
// earned with an assist is saved as any other.
#include <array>
#include <string>

namespace engine {
class Engine;
}

namespace nilo {

class Assists {
public:
    static inline const std::string GAME_SPEED_PERCENT = "GAME_SPEED_PERCENT";
    static inline const std::string REDUCE_FLASHING = "REDUCE_FLASHING";
    static constexpr std::array<int, 5> kSpeeds{100, 90, 80, 70, 60};

    // The stored speed; a value that is not one of kSpeeds is taken to the nearest one (said once
    // in the log, naming the key and the file).
    static int GameSpeedPercent(engine::Engine& engine);
    static bool ReduceFlashing(engine::Engine& engine);
    // Store a choice and apply it from the next frame.
    static void SetGameSpeedPercent(engine::Engine& engine, int percent);
    static void SetReduceFlashing(engine::Engine& engine, bool on);
    // The speed after `percent` in the settings' cycle: 100, 90, ..., 60, then 100 again.
    static int NextGameSpeed(int percent);
    // Gives the engine the stored game speed.
    static void Apply(engine::Engine& engine);
};

}  // namespace nilo
