/*
 * Turns the autoplayer's wishes into input events queued for the one device kind chosen at
 * construction. Keys, gamepad buttons and the on-screen jump stay down until the next BeginFrame,
 * so that call has to come before the frame's presses, or they would be let go at once. With keys
 * or a gamepad, PressButton is called again and again until it returns true, and it remembers
 * between calls where the focus stood and which way it last moved.
 */
#include "devtools/PlayerDevice.h"

#include <cmath>

#include "common/Controls.h"
#include "devtools/ScreenButtons.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "placement/Platform.h"

namespace nilo {

std::optional<AutoplayInput> ParseAutoplayInput(const std::string& name) {
    if (name == "pointer") return AutoplayInput::Pointer;
    if (name == "keyboard") return AutoplayInput::Keyboard;
    if (name == "gamepad") return AutoplayInput::Gamepad;
    return std::nullopt;
}

void PlayerDevice::BeginFrame(engine::InputState& state) {
    for (engine::Key k : keyUps_) state.QueueKey(k, false);
    keyUps_.clear();
    for (engine::GamepadButton b : padUps_) state.QueueGamepadButton(b, false);
    padUps_.clear();
    if (jumpRelease_) state.QueueVirtualRelease("Jump");
    jumpRelease_ = false;
}

void PlayerDevice::PressKey(engine::InputState& state, engine::Key key) {
    // Unknown is neither queued nor remembered, so BeginFrame has no release to send for it.
    if (key == engine::Key::Unknown) return;
    state.QueueKey(key, true);
    keyUps_.push_back(key);
}

void PlayerDevice::PressPad(engine::InputState& state, engine::GamepadButton button) {
    if (button == engine::GamepadButton::Count) return;
    state.QueueGamepadButton(button, true);
    padUps_.push_back(button);
}

void PlayerDevice::PressAction(engine::InputState& state, const std::string& action) {
    if (kind_ == AutoplayInput::Keyboard) PressKey(state, Controls::KeyOf(state, action));
    else if (kind_ == AutoplayInput::Gamepad) PressPad(state, Controls::PadOf(state, action));
}

void PlayerDevice::Jump(engine::InputState& state) {
    if (kind_ != AutoplayInput::Pointer) return PressAction(state, "Jump");
    state.QueueVirtualPress("Jump");
    jumpRelease_ = true;
}

void PlayerDevice::TapStrip(engine::Engine& engine, engine::InputState& state, engine::Vec2 at) {
    if (kind_ == AutoplayInput::Pointer) {
        state.QueuePointer({engine::PointerPhase::Down, 0, at});
        state.QueuePointer({engine::PointerPhase::Up, 0, at});
        return;
    }
    // Which row's offer is shown there, read as a person reads the strip.
    engine::UISystem* ui = engine::UISystem::Of(engine);
    const engine::TapHit hit = ui ? ui->Pick(at) : engine::TapHit{};
    const Platform* offer = hit.handler ? hit.handler->GetComponent<Platform>() : nullptr;
    // Rows count from 1 to kRows; any other height has no row button to look up, so nothing is
    // pressed.
    if (offer && offer->height >= 1 && offer->height <= Controls::kRows) PressAction(state, Controls::RowButton(offer->height));
}

// The longer axis goes first, a tie going to the vertical: from (100, 100) to (130, 300) the
// difference is (30, 200), so the move is DpadDown.
engine::GamepadButton PlayerDevice::PadMoveTowards(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = to - from;  // y down
    const bool vertical = std::fabs(d.y) >= std::fabs(d.x);
    const engine::GamepadButton alongY = d.y > 0 ? engine::GamepadButton::DpadDown : engine::GamepadButton::DpadUp;
    const engine::GamepadButton alongX = d.x > 0 ? engine::GamepadButton::DpadRight : engine::GamepadButton::DpadLeft;
    engine::GamepadButton move = vertical ? alongY : alongX;
    // If DpadDown just left the focus where it was, the example above gives DpadRight. Should that
    // fail too, lastMove_ is then DpadRight, so DpadDown is tried again: a stuck focus alternates
    // between the axes.
    if (moveChangedNothing_ && move == lastMove_) move = vertical ? alongX : alongY;
    return move;
}

bool PlayerDevice::PressButton(engine::Engine& engine, engine::InputState& state, engine::SceneObject* button) {
    engine::Vec2 target;
    if (!PressableButtonCentre(button, target)) return false;
    if (kind_ == AutoplayInput::Pointer) {
        state.QueuePointer({engine::PointerPhase::Down, 0, target});
        state.QueuePointer({engine::PointerPhase::Up, 0, target});
        return true;
    }
    engine::UISystem* ui = engine::UISystem::Of(engine);
    if (!ui) return false;
    const engine::UIFocus& focus = ui->Focus();
    const double now = engine.GetClock().realtime;
    // Calls come faster than moves: after a move at 10.00 s, those before 10.12 s do nothing. The
    // final press waits its turn as well, and the pace is shared by all buttons.
    if (now - lastMoveAt_ < kMoveInterval) return false;
    lastMoveAt_ = now;
    engine::SceneObject* focused = focus.Visible() ? focus.Focused() : nullptr;
    if (focused == button) {
        if (kind_ == AutoplayInput::Keyboard) PressKey(state, engine::Key::Enter);
        else PressPad(state, engine::GamepadButton::South);
        // Forgets the journey, so that the first move towards the next button is not taken for a
        // failed one.
        focusBeforeMove_ = nullptr;
        moveChangedNothing_ = false;
        return true;
    }
    if (kind_ == AutoplayInput::Keyboard) {
        PressKey(state, engine::Key::Tab);  // round the buttons in reading order: it gets there
        return false;
    }
    // Only a starting value: ScreenCentre below puts the focused button's centre here.
    engine::Vec2 from = target;
    const auto* rect = focused ? focused->GetComponent<engine::UIRect>() : nullptr;
    if (!rect || !rect->ScreenCentre(from)) {
        PressPad(state, engine::GamepadButton::DpadDown);  // shows the focus first
        return false;
    }
    // Judges the previous move, so it must come before focusBeforeMove_ is overwritten and before
    // PadMoveTowards reads the result.
    moveChangedNothing_ = focusBeforeMove_ == focused;
    const engine::GamepadButton move = PadMoveTowards(from, target);
    focusBeforeMove_ = focused;
    lastMove_ = move;
    PressPad(state, move);
    return false;
}

}  // namespace nilo
