#pragma once
// What game code asks about input: keys, named buttons, the back key, any key or touch, taps.
// Everything refers to the running engine's InputSystem; without one every query says no.
//
// Named buttons: "Jump" is held by Space, by the gamepad's south button and by on-screen buttons
// (VirtualButtons::Press / Release). GetButtonDown is true for the one frame after a press.
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/input/key.h"
#include "engine/input/pointer_event.h"

namespace engine {

class Input {
public:
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    static bool GetButtonDown(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButton(GamepadButton button);

    // The device's back key: Escape, or the Android back key; and the gamepad's East button while
    // the interface shows buttons to move over (in play East lays a row of the strip).
    static bool GetBackKeyDown();
    // The gamepad's Start button: pause, or play on.
    static bool GetPauseKeyDown();
    // Any key, pad button, mouse click or touch went down this frame / is held.
    static bool AnyKeyDown();
    static bool AnyKey();

    // Taps: pointer downs and ups of this frame in screen pixels (y down), in order.
    static const std::vector<PointerEvent>& PointerEvents();
    static bool GetPointerDown();
    static bool GetPointer();
    static Vec2 PointerPosition();
};

// On-screen buttons press and release named buttons through this.
class VirtualButtons {
public:
    static void Press(const std::string& name);
    static void Release(const std::string& name);
};

}  // namespace engine
