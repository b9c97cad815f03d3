/*
 * Maps the game's actions to keys and gamepad buttons, with defaults in one table and the player's
 * choices in the preferences. Apply rebuilds the bindings in the input state from both; SetKey and
 * SetPad check a wish against the live bindings, change them and then save. The live bindings are
 * what KeyOf and PadOf report, so Apply has to run before they are asked. The keypad row keys are
 * fixed extras beside the chosen keys, and so each rebinding must put them back.
 */
#include "common/Controls.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/storage/preferences_service.h"
#include "engine/storage/preferences_store.h"

namespace nilo {

namespace {

using engine::GamepadButton;
using engine::Key;

// "Row 1" -> "ROW_1".
std::string PreferenceName(const std::string& action) {
    std::string out;
    // toupper is undefined for negative values, hence the cast to unsigned char.
    for (char c : action) out += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

const ControlAction* FindAction(const std::string& name) {
    for (const ControlAction& a : Controls::Actions())
        if (a.name == name) return &a;
    return nullptr;
}

constexpr Key kKeypadRows[Controls::kRows] = {Key::Keypad1, Key::Keypad2, Key::Keypad3, Key::Keypad4};

// Falls back to the default key when the stored number is outside the enum or names a reserved
// key, so an edited file cannot take over keys such as Escape.
Key StoredKey(const engine::PreferencesStore* prefs, const ControlAction& a) {
    if (!prefs) return a.key;
    const int v = prefs->GetInt(Controls::KeyPreference(a.name), static_cast<int>(a.key));
    if (v <= static_cast<int>(Key::Unknown) || v >= static_cast<int>(Key::Count)) return a.key;
    const Key key = static_cast<Key>(v);
    return Controls::IsReservedKey(key) ? a.key : key;
}

GamepadButton StoredPad(const engine::PreferencesStore* prefs, const ControlAction& a) {
    if (!prefs) return a.pad;
    const int v = prefs->GetInt(Controls::PadPreference(a.name), static_cast<int>(a.pad));
    // Count itself is accepted here, unlike for keys: it means that the action has no gamepad
    // button, as Row 4 has by default.
    if (v < 0 || v > static_cast<int>(GamepadButton::Count)) return a.pad;
    const GamepadButton pad = static_cast<GamepadButton>(v);
    return Controls::IsReservedPad(pad) ? a.pad : pad;
}

engine::PreferencesStore* PrefsOf(engine::Engine& engine) { return &engine::PreferencesService::Of(engine); }

}  // namespace

// The order matters: Apply binds from top to bottom, and the earlier action keeps a key that two
// of them claim.
const std::vector<ControlAction>& Controls::Actions() {
    static const std::vector<ControlAction> actions = {
        {"Jump", Key::Space, GamepadButton::South},
        {RowButton(1), Key::Num1, GamepadButton::West},
        {RowButton(2), Key::Num2, GamepadButton::North},
        {RowButton(3), Key::Num3, GamepadButton::East},
        {RowButton(4), Key::Num4, GamepadButton::Count},
        {"Row Up", Key::W, GamepadButton::RightShoulder},
        {"Row Down", Key::S, GamepadButton::LeftShoulder},
        {"Lay Row", Key::D, GamepadButton::RightTrigger},
    };
    return actions;
}

// The action's name is part of the saved key, \"Row 1\" giving CONTROL_KEY_ROW_1, so renaming an
// action loses the player's choice for it.
std::string Controls::KeyPreference(const std::string& action) { return "CONTROL_KEY_" + PreferenceName(action); }
std::string Controls::PadPreference(const std::string& action) { return "CONTROL_PAD_" + PreferenceName(action); }

bool Controls::IsReservedKey(Key key) {
    switch (key) {
        case Key::Unknown:
        case Key::Count:
        case Key::Escape:
        case Key::AndroidBack:
        case Key::Enter:
        case Key::KeypadEnter:
        case Key::Tab:
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::Shift:
        case Key::F11:
            return true;
        // The keypad row keys belong to their rows for good and cannot be chosen for another
        // action.
        default: return std::find(std::begin(kKeypadRows), std::end(kKeypadRows), key) != std::end(kKeypadRows);
    }
}

bool Controls::IsReservedPad(GamepadButton pad) {
    switch (pad) {
        case GamepadButton::Start:
        case GamepadButton::DpadUp:
        case GamepadButton::DpadDown:
        case GamepadButton::DpadLeft:
        case GamepadButton::DpadRight: return true;
        default: return false;
    }
}

void Controls::Apply(engine::InputState& input, const engine::PreferencesStore* prefs) {
    // All actions are unbound before the first is bound; otherwise the duplicate tests below would
    // trip over bindings of the previous round.
    for (const ControlAction& a : Actions()) input.UnbindButton(a.name);
    for (const ControlAction& a : Actions()) {
        const Key key = StoredKey(prefs, a);
        const GamepadButton pad = StoredPad(prefs, a);
        // A hand-edited file may give two actions one key: the first keeps it, the other its default.
        const auto& keys = input.KeyBindings();
        // If Jump and Row 1 are both stored as K, Jump gets K and Row 1 goes back to Num1.
        input.BindKey(keys.contains(key) ? a.key : key, a.name);
        if (pad != GamepadButton::Count)
            input.BindGamepadButton(input.GamepadBindings().contains(pad) ? a.pad : pad, a.name);
    }
    // Comes last because unbinding the actions above also removed these extra keys.
    for (int h = 1; h <= kRows; ++h) input.BindKey(kKeypadRows[h - 1], RowButton(h));
}

void Controls::Apply(engine::Engine& engine) {
    if (engine::InputSystem* input = engine::InputSystem::Of(engine)) Apply(input->State(), PrefsOf(engine));
}

// Skips the keypad keys, which are bound to the rows as well, so that a row reports the key the
// player can change. Unknown means that none is bound.
Key Controls::KeyOf(const engine::InputState& input, const std::string& action) {
    for (const auto& [key, button] : input.KeyBindings())
        if (button == action && std::find(std::begin(kKeypadRows), std::end(kKeypadRows), key) == std::end(kKeypadRows))
            return key;
    return Key::Unknown;
}

GamepadButton Controls::PadOf(const engine::InputState& input, const std::string& action) {
    for (const auto& [pad, button] : input.GamepadBindings())
        if (button == action) return pad;
    return GamepadButton::Count;
}

// All checks come before the first change, so a refusal leaves bindings and preferences as they
// were.
bool Controls::SetKey(engine::Engine& engine, const std::string& action, Key key, std::string& refusal) {
    engine::InputSystem* input = engine::InputSystem::Of(engine);
    if (!input || !FindAction(action)) {
        refusal = "no such action";
        return false;
    }
    if (IsReservedKey(key)) {
        refusal = engine::KeyName(key) + " stays as it is";
        return false;
    }
    const auto& keys = input->State().KeyBindings();
    // A key the action already holds is no conflict, so choosing it again succeeds.
    if (auto it = keys.find(key); it != keys.end() && it->second != action) {
        refusal = engine::KeyName(key) + " is already " + it->second;
        return false;
    }
    // UnbindButton drops the action's gamepad button along with its keys, so the button is noted
    // first and bound again afterwards.
    const GamepadButton pad = PadOf(input->State(), action);
    input->State().UnbindButton(action);
    input->State().BindKey(key, action);
    if (pad != GamepadButton::Count) input->State().BindGamepadButton(pad, action);
    // A row has lost its keypad key as well and gets it back here.
    for (int h = 1; h <= kRows; ++h)
        if (action == RowButton(h)) input->State().BindKey(kKeypadRows[h - 1], action);
    if (engine::PreferencesStore* prefs = PrefsOf(engine)) prefs->SetInt(KeyPreference(action), static_cast<int>(key));
    return true;
}

// Unlike SetKey, this removes just the old gamepad binding, so the action's keys need no
// restoring. Count is refused: a button can be exchanged here but not taken away.
bool Controls::SetPad(engine::Engine& engine, const std::string& action, GamepadButton pad, std::string& refusal) {
    engine::InputSystem* input = engine::InputSystem::Of(engine);
    if (!input || !FindAction(action) || pad == GamepadButton::Count) {
        refusal = "no such action";
        return false;
    }
    if (IsReservedPad(pad)) {
        refusal = engine::GamepadButtonName(pad) + " stays as it is";
        return false;
    }
    const auto& pads = input->State().GamepadBindings();
    if (auto it = pads.find(pad); it != pads.end() && it->second != action) {
        refusal = engine::GamepadButtonName(pad) + " is already " + it->second;
        return false;
    }
    for (auto it = pads.begin(); it != pads.end(); ++it)
        if (it->second == action) {
            input->State().UnbindGamepadButton(it->first);
            // Stops at once, since the unbinding has altered the bindings this loop walks.
            break;
        }
    input->State().BindGamepadButton(pad, action);
    if (engine::PreferencesStore* prefs = PrefsOf(engine)) prefs->SetInt(PadPreference(action), static_cast<int>(pad));
    return true;
}

void Controls::ResetAll(engine::Engine& engine) {
    // Deleting the entries instead of storing defaults lets Apply fall back to the table, so a
    // default changed there later also reaches players who have reset.
    if (engine::PreferencesStore* prefs = PrefsOf(engine))
        for (const ControlAction& a : Actions()) {
            prefs->DeleteKey(KeyPreference(a.name));
            prefs->DeleteKey(PadPreference(a.name));
        }
    Apply(engine);
}

}  // namespace nilo
