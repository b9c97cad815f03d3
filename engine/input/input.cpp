/*
 * Answers input queries by forwarding them to the InputState of the current InputSystem. Queries
 * read what the last BeginFrame applied, while the virtual buttons only add to the queue, so a
 * press made here shows in queries after the next BeginFrame. With no current system, queries give
 * false, an empty list or the point (0, 0), and presses are dropped.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace engine {

namespace {
// Looked up afresh on every call, so no pointer to a system is kept here between queries.
const InputState* State() {
    InputSystem* s = InputSystem::Current();
    return s ? &s->State() : nullptr;
}
}  // namespace

bool Input::GetKeyDown(Key key) { return State() && State()->KeyDown(key); }
bool Input::GetKey(Key key) { return State() && State()->KeyHeld(key); }
bool Input::GetKeyUp(Key key) { return State() && State()->KeyUp(key); }

bool Input::GetButtonDown(const std::string& name) { return State() && State()->ButtonDown(name); }
bool Input::GetButton(const std::string& name) { return State() && State()->ButtonHeld(name); }
bool Input::GetButtonUp(const std::string& name) { return State() && State()->ButtonUp(name); }

bool Input::GetGamepadButtonDown(GamepadButton b) { return State() && State()->GamepadButtonDown(b); }
bool Input::GetGamepadButton(GamepadButton b) { return State() && State()->GamepadButtonHeld(b); }

bool Input::GetBackKeyDown() {
    // East counts only while MenuShown is set; that flag keeps its value until the next
    // SetMenuShown, as BeginFrame does not reset it.
    return GetKeyDown(Key::Escape) || GetKeyDown(Key::AndroidBack) ||
           (State() && State()->MenuShown() && State()->GamepadButtonDown(GamepadButton::East));
}
bool Input::GetPauseKeyDown() { return GetGamepadButtonDown(GamepadButton::Start); }
bool Input::AnyKeyDown() { return State() && State()->AnyKeyDown(); }
bool Input::AnyKey() { return State() && State()->AnyKeyHeld(); }

const std::vector<PointerEvent>& Input::PointerEvents() {
    // Static, so the returned reference stays valid when there is no system to ask.
    static const std::vector<PointerEvent> kNone;
    return State() ? State()->PointerEvents() : kNone;
}
bool Input::GetPointerDown() { return State() && State()->PointerDownThisFrame(); }
bool Input::GetPointer() { return State() && State()->PointerHeld(); }
Vec2 Input::PointerPosition() { return State() ? State()->LastPointerPosition() : Vec2{}; }

void VirtualButtons::Press(const std::string& name) {
    if (InputSystem* s = InputSystem::Current()) s->State().QueueVirtualPress(name);
}
void VirtualButtons::Release(const std::string& name) {
    if (InputSystem* s = InputSystem::Current()) s->State().QueueVirtualRelease(name);
}

}  // namespace engine
