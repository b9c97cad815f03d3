#pragma once
// The game's controls: the actions a player can give a key and a gamepad button of their own, what
// they start as, and where the choice is kept. Each action is a named button of the input layer
// ("Jump" is the one the heroine polls; "Row 1".."Row 4" lay that row of the strip, "Row Up" and
// "Row Down" move the strip's highlighted row and "Lay Row" lays it).
//
// The choice lives in the preferences store as the key's or button's number, "CONTROL_KEY_<ACTION>"
// and "CONTROL_PAD_<ACTION>" ("CONTROL_KEY_ROW_1"); a missing or unusable entry means the default.
// Some keys stay what they are everywhere and are never given to an action: the way back and the
// menus' moves and presses (Escape, Return, Tab, the arrows, the D-pad, Start), and the number
// pad's 1 to 4, which always lay rows 1 to 4 beside whatever keys the rows are given.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/key.h"

namespace engine {
class Engine;
class InputState;
class PreferencesStore;
}  // namespace engine

namespace nilo {

struct ControlAction {
    std::string name;         // the named button
    engine::Key key;          // default key
    engine::GamepadButton pad;  // default gamepad button; Count: none
};

class Controls {
public:
    static constexpr int kRows = 4;
    static const std::vector<ControlAction>& Actions();
    static std::string RowButton(int height) { return "Row " + std::to_string(height); }

    // Binds every action in the input state: the stored choice, else the default.
    static void Apply(engine::InputState& input, const engine::PreferencesStore* prefs);
    // The same for the engine's input and preferences.
    static void Apply(engine::Engine& engine);

    // The key and gamepad button an action has now (Key::Unknown / Count: none).
    static engine::Key KeyOf(const engine::InputState& input, const std::string& action);
    static engine::GamepadButton PadOf(const engine::InputState& input, const std::string& action);

    // Gives an action a new key or button, used from the next frame and kept in the preferences.
    // False, with the reason for the player, when the key is one that stays what it is, or another
    // action has it (the choice is then refused, nothing changes).
    static bool SetKey(engine::Engine& engine, const std::string& action, engine::Key key, std::string& refusal);
    static bool SetPad(engine::Engine& engine, const std::string& action, engine::GamepadButton pad,
                       std::string& refusal);
    // Every action back to its default, in the input and in the preferences.
    static void ResetAll(engine::Engine& engine);

    static bool IsReservedKey(engine::Key key);
    static bool IsReservedPad(engine::GamepadButton pad);
    static std::string KeyPreference(const std::string& action);
    static std::string PadPreference(const std::string& action);
};

}  // namespace nilo
