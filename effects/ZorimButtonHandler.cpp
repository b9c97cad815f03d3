/*
 * Turns pointer events on the button into presses of the virtual button, and lets the first press
 * in a respawn wait start the run. OnEnabled subscribes, OnDisabled unsubscribes and undoes a
 * press still held. holding_ is true only while the virtual button is down through this handler,
 * which can differ from how the button looks.
 */
#include "effects/ZorimButtonHandler.h"

#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(ZorimButtonHandler) { type.Field("Name", &ZorimButtonHandler::Name); }

void ZorimButtonHandler::SetDownState() {
    ShowPressed(true);
    if (LevelManager* level = LevelManager::Find(GetEngine()); level && level->InterruptDelayedRespawn()) return;
    engine::VirtualButtons::Press(Name);
    holding_ = true;
}

void ZorimButtonHandler::SetUpState() {
    ShowPressed(false);
    engine::VirtualButtons::Release(Name);
    holding_ = false;
}

void ZorimButtonHandler::OnFrame() {
    // A press held through this button is left out, as SetDownState has already asked the level
    // about the wait.
    if (holding_ || !engine::Input::GetButtonDown(Name) || !ByKeyOrPad()) return;
    if (LevelManager* level = LevelManager::Find(GetEngine())) level->InterruptDelayedRespawn();
}

bool ZorimButtonHandler::ByKeyOrPad() const {
    const engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    if (!input) return false;
    const engine::InputState& state = input->State();
    for (const auto& [key, button] : state.KeyBindings())
        if (button == Name && state.KeyDown(key)) return true;
    for (const auto& [pad, button] : state.GamepadBindings())
        if (button == Name && state.GamepadButtonDown(pad)) return true;
    return false;
}

void ZorimButtonHandler::ShowPressed(bool pressed) {
    // The thumb hides most of the button, so the tint alone is easy to miss: it also sinks in a
    // little about its centre while held.
    engine::UIRect* rect = GetComponent<engine::UIRect>();
    // Without the check for a repeat, a second press would save the shrunken size as the released
    // one.
    if (!rect || pressed == shownPressed_) return;
    shownPressed_ = pressed;
    if (pressed) {
        releasedSize_ = rect->sizeDelta;
        releasedPosition_ = rect->anchoredPosition;
        const engine::Vec2 size = releasedSize_ * kPressedScale;
        // Moving by the part of the shrink on the pivot's side keeps the centre still: 100 wide
        // with pivot 0 becomes 88 and shifts by 6.
        const engine::Vec2 shift = releasedSize_ - size;
        rect->sizeDelta = size;
        rect->anchoredPosition = {releasedPosition_.x + (0.5f - rect->pivot.x) * shift.x,
                                  releasedPosition_.y + (0.5f - rect->pivot.y) * shift.y};
    } else {
        rect->sizeDelta = releasedSize_;
        rect->anchoredPosition = releasedPosition_;
    }
}

void ZorimButtonHandler::OnEnabled() {
    button_ = GetComponent<engine::UIButton>();
    if (engine::UIButton* b = button_.Get()) {
        pointerDown_ = b->onPointerDown.Subscribe(this, &ZorimButtonHandler::SetDownState);
        pointerUp_ = b->onPointerUp.Subscribe(this, &ZorimButtonHandler::SetUpState);
    }
}

void ZorimButtonHandler::OnDisabled() {
    pointerDown_.Reset();
    pointerUp_.Reset();
    // A button hidden mid-press must not leave its input held forever.
    if (holding_) SetUpState();
    // A press that ended the respawn wait sinks the button without setting holding_, so the look
    // is restored here as well.
    ShowPressed(false);
}

}  // namespace nilo
