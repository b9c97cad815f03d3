#pragma once
// The autoplayer's hands on one input device, as `--autoplay-input` chooses: the pointer (taps on
// buttons and offers, the on-screen jump button), the keyboard (the focus moved by Tab and pressed
// with Return, the row keys, the jump key) or a gamepad (the focus moved by the D-pad and pressed
// with South, the row buttons, the jump button). With keys or buttons it reads where the focus ring
// stands, as a person does, and presses what the player's controls say (a remapped key included).
// Whatever it presses goes down in one frame and up in the next.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/vec.h"
#include "engine/input/input_state.h"

namespace engine {
class Engine;
}

namespace nilo {

enum class AutoplayInput { Pointer, Keyboard, Gamepad };

// "pointer", "keyboard", "gamepad"; nothing for any other name.
std::optional<AutoplayInput> ParseAutoplayInput(const std::string& name);

class PlayerDevice {
public:
    // Real seconds between two moves of the focus: a quick person's pace.
    static constexpr double kMoveInterval = 0.12;

    explicit PlayerDevice(AutoplayInput kind = AutoplayInput::Pointer) : kind_(kind) {}
    AutoplayInput Kind() const { return kind_; }

    // At the start of each feed: lets go of what was pressed in the last frame.
    void BeginFrame(engine::InputState& state);
    // Presses an interface button that is shown and takes taps: a tap on its centre; with keys or
    // buttons one move of the focus towards it a call, and the press once the ring is on it. True
    // in the call that pressed it; false while on the way, or when the button cannot be pressed.
    bool PressButton(engine::Engine& engine, engine::InputState& state, engine::SceneObject* button);
    // A tap on the strip at this screen point: the tap itself, or the row key or button of the
    // offer shown there (nothing when no offer is).
    void TapStrip(engine::Engine& engine, engine::InputState& state, engine::Vec2 at);
    // The jump: the on-screen button's press, or the jump key or button.
    void Jump(engine::InputState& state);

private:
    // The key or gamepad button the controls give this action, pressed for one frame.
    void PressAction(engine::InputState& state, const std::string& action);
    void PressKey(engine::InputState& state, engine::Key key);
    void PressPad(engine::InputState& state, engine::GamepadButton button);
    // The D-pad move that brings the focus from `from` nearer to `to`; after a move that changed
    // nothing, the other axis.
    engine::GamepadButton PadMoveTowards(engine::Vec2 from, engine::Vec2 to);

    AutoplayInput kind_;
    std::vector<engine::Key> keyUps_;
    std::vector<engine::GamepadButton> padUps_;
    bool jumpRelease_ = false;
    double lastMoveAt_ = -1e9;
    const engine::SceneObject* focusBeforeMove_ = nullptr;
    engine::GamepadButton lastMove_ = engine::GamepadButton::Count;
    bool moveChangedNothing_ = false;
};

}  // namespace nilo
