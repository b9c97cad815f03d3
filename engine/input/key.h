#pragma once
// The keys and gamepad buttons the game can ask about, independent of SDL's codes (the SDL input
// source maps them; input scripts name them).
#include <string>
#include <string_view>

namespace engine {

enum class Key {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Enter, Escape, Backspace, Tab,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    AndroidBack,  // the Android system back key (SDL_SCANCODE_AC_BACK)
    Ctrl,         // either Control key
    Shift,        // either Shift key
    // The number pad (kept after the keys above: preferences store keys by number).
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter,
    Minus, Equals, Comma, Period,
    Count
};

enum class GamepadButton {
    South = 0,  // A on an Xbox pad, cross on a PlayStation pad
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,   // the triggers and the left stick's directions, pressed past half way
    RightTrigger,
    Count
};

// "Space", "Escape", "A", "0", "F11", "AndroidBack", "Keypad1"...; case-insensitive. Key::Unknown if
// unknown.
Key KeyFromName(std::string_view name);
std::string KeyName(Key key);

// "South", "East", "West", "North", "Back", "Start", "LeftShoulder", "RightShoulder", "DpadUp",
// "DpadDown", "DpadLeft", "DpadRight", "LeftTrigger", "RightTrigger"; case-insensitive.
// GamepadButton::Count if unknown.
GamepadButton GamepadButtonFromName(std::string_view name);
std::string GamepadButtonName(GamepadButton button);

}  // namespace engine
