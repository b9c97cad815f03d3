/*
 * Converts keys and gamepad buttons to and from text names. Letters and digits are computed from
 * their place in the enum, while nearly all other keys and the pad buttons come from two constant
 * tables searched from the top. Both directions read the same tables, so a row added there serves
 * reading and writing alike. A failed lookup gives a marker value or the text "Unknown" instead of
 * an error.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

struct NamedKey {
    const char* name;
    Key key;
};

// Where two names share a key, the earlier row is the one KeyName gives back: "Return" is read as
// Key::Enter, which is written as "Enter". The declared size must equal the number of rows, since
// a spare row would hold a null name that the lookup turns into a string_view.
constexpr std::array<NamedKey, 41> kSpecialKeys{{
    {"Space", Key::Space},         {"Enter", Key::Enter},   {"Return", Key::Enter},
    {"Escape", Key::Escape},       {"Esc", Key::Escape},    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},             {"Left", Key::Left},     {"Right", Key::Right},
    {"Up", Key::Up},               {"Down", Key::Down},     {"AndroidBack", Key::AndroidBack},
    {"Back", Key::AndroidBack},    {"F1", Key::F1},         {"F2", Key::F2},
    {"F3", Key::F3},               {"F4", Key::F4},         {"F5", Key::F5},
    {"F6", Key::F6},               {"F7", Key::F7},         {"F8", Key::F8},
    {"F9", Key::F9},               {"F10", Key::F10},       {"F11", Key::F11},
    {"Ctrl", Key::Ctrl},           {"Shift", Key::Shift},
    {"Keypad0", Key::Keypad0},     {"Keypad1", Key::Keypad1}, {"Keypad2", Key::Keypad2},
    {"Keypad3", Key::Keypad3},     {"Keypad4", Key::Keypad4}, {"Keypad5", Key::Keypad5},
    {"Keypad6", Key::Keypad6},     {"Keypad7", Key::Keypad7}, {"Keypad8", Key::Keypad8},
    {"Keypad9", Key::Keypad9},     {"KeypadEnter", Key::KeypadEnter},
    {"Minus", Key::Minus},         {"Equals", Key::Equals}, {"Comma", Key::Comma},
    {"Period", Key::Period},
}};

struct NamedPadButton {
    const char* name;
    GamepadButton button;
};

constexpr std::array<NamedPadButton, 14> kPadButtons{{
    {"South", GamepadButton::South},
    {"East", GamepadButton::East},
    {"West", GamepadButton::West},
    {"North", GamepadButton::North},
    {"Back", GamepadButton::Back},
    {"Start", GamepadButton::Start},
    {"LeftShoulder", GamepadButton::LeftShoulder},
    {"RightShoulder", GamepadButton::RightShoulder},
    {"DpadUp", GamepadButton::DpadUp},
    {"DpadDown", GamepadButton::DpadDown},
    {"DpadLeft", GamepadButton::DpadLeft},
    {"DpadRight", GamepadButton::DpadRight},
    {"LeftTrigger", GamepadButton::LeftTrigger},
    {"RightTrigger", GamepadButton::RightTrigger},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The equal lengths checked above keep b[i] in range. The casts matter because std::tolower is
    // undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
    // Relies on A..Z and Num0..Num9 being contiguous and in order in the enum: "c" becomes 'C',
    // two past 'A', so Key::C. Any other single character falls through to the table and ends as
    // Unknown.
    if (name.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    }
    if (SameIgnoringCase(name, "F12")) return Key::F12;
    for (const NamedKey& k : kSpecialKeys)
        if (SameIgnoringCase(name, k.name)) return k.key;
    return Key::Unknown;
}

std::string KeyName(Key key) {
    int k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::A))));
    if (key >= Key::Num0 && key <= Key::Num9)
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Num0))));
    if (key == Key::F12) return "F12";
    for (const NamedKey& named : kSpecialKeys)
        if (named.key == key) return named.name;
    return "Unknown";
}

GamepadButton GamepadButtonFromName(std::string_view name) {
    for (const NamedPadButton& b : kPadButtons)
        if (SameIgnoringCase(name, b.name)) return b.button;
    // Count is one past the last real button, so test for it before indexing an array of that
    // size.
    return GamepadButton::Count;
}

std::string GamepadButtonName(GamepadButton button) {
    for (const NamedPadButton& b : kPadButtons)
        if (b.button == button) return b.name;
    return "Unknown";
}

}  // namespace engine
