#pragma once
// The game's named physics layers and which of them touch.
#include <string>
#include <utility>
#include <vector>

namespace nilo {

struct GameLayers {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Player = 8;
    static constexpr int Ground = 9;     // what Nilo stands on: laid platforms, floors
    static constexpr int Deadly = 10;    // kill zones and obstacles
    static constexpr int Trigger = 11;   // row collectors, reusers, checkpoints, collectables, finish
    static constexpr int Strip = 12;     // offers in the selection strip
    static constexpr int Probe = 13;     // the placement cursor's boxes
    // The names scene files use for these layers; the host hands them to the engine's options.
    static std::vector<std::pair<int, std::string>> Names();
};

}  // namespace nilo
