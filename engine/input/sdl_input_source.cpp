/*
 * Translates SDL events into queued key, pointer and gamepad changes on the engine's InputState.
 * HandleEvent looks up the InputSystem, switches on the event type and uses the file's helpers to
 * map codes and convert positions to pixels. It changes no input directly, it only queues. The
 * object itself remembers what single events do not tell: which fingers are down, which pads are
 * open and which axes currently count as pressed buttons.
 */
#include "engine/input/sdl_input_source.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"

namespace engine {

namespace {

// Scancodes name physical positions, so the result does not follow the keyboard layout: on an
// AZERTY board the key printed A arrives as Key::Q. The three ranges rely on SDL and the Key enum
// listing these keys in the same order.
Key KeyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL places 0 after 9 while the enum starts with Num0, so the range covers 1 to 9 only and 0
    // has its own case below. SDL_SCANCODE_4 is 3 past SDL_SCANCODE_1, giving Num4.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
        case SDL_SCANCODE_KP_0: return Key::Keypad0;
        case SDL_SCANCODE_KP_1: return Key::Keypad1;
        case SDL_SCANCODE_KP_2: return Key::Keypad2;
        case SDL_SCANCODE_KP_3: return Key::Keypad3;
        case SDL_SCANCODE_KP_4: return Key::Keypad4;
        case SDL_SCANCODE_KP_5: return Key::Keypad5;
        case SDL_SCANCODE_KP_6: return Key::Keypad6;
        case SDL_SCANCODE_KP_7: return Key::Keypad7;
        case SDL_SCANCODE_KP_8: return Key::Keypad8;
        case SDL_SCANCODE_KP_9: return Key::Keypad9;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_AC_BACK: return Key::AndroidBack;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return Key::Ctrl;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::Shift;
        default: return Key::Unknown;
    }
}

// On false, out is left unwritten, so the caller may read it only after true. Face buttons are
// mapped by position, with SDL's A as the south one.
bool PadButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
        default: return false;
    }
}

// Mouse positions come in window points; the drawing (and so the interface) is in pixels, which
// differ on high-density screens.
Vec2 PointsToPixels(Uint32 windowId, float x, float y) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return {x, y};
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GetWindowSizeInPixels(w, &pw, &ph);
    // A window without a size would cause a division by zero, so the point is passed through
    // unscaled. Otherwise, in a window 800 points and 1600 pixels wide, x = 100 becomes 200.
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * pw / ww, y * ph / wh};
}

// Touch positions come normalised to 0..1 of the window.
Vec2 NormalisedToPixels(Uint32 windowId, float x, float y) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    // When the event names no known window, the one with mouse focus stands in. With neither, the
    // size stays 0 and the point becomes (0, 0).
    if (!w) w = SDL_GetMouseFocus();
    int pw = 0, ph = 0;
    if (w) SDL_GetWindowSizeInPixels(w, &pw, &ph);
    return {x * pw, y * ph};
}

}  // namespace

// Axis events arrive as a stream of values, so axisHeld_ turns them into single changes: a press
// is queued only when not yet held, a release only when held. A value between the two thresholds
// sets neither flag and keeps the current state.
void SdlInputSource::SetAxisButton(InputState& state, GamepadButton button, bool press, bool release) {
    bool& held = axisHeld_[static_cast<size_t>(button)];
    if (press && !held) {
        held = true;
        state.QueueGamepadButton(button, true);
    } else if (release && held) {
        held = false;
        state.QueueGamepadButton(button, false);
    }
}

SdlInputSource::SdlInputSource(Engine& engine) : engine_(engine) {
    InputSystem::Install(engine);
    // The subsystem is started only if nobody has done so yet, and ownership is recorded only on
    // success (SDL returns 0), so the destructor shuts down just what was started here.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) ownsControllerSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInputSource::~SdlInputSource() {
    // Pads must be closed before the subsystem quits, because their handles belong to it.
    for (auto& [id, pad] : gamepads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    gamepads_.clear();
    if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputSource::HandleEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    InputSystem* input = InputSystem::Of(engine_);
    if (!input) return;
    InputState& state = input->State();
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats the down event while a key is held; dropping the repeats makes one hold
            // one press.
            if (e.key.repeat) return;
            // A key without a mapping is still queued, as Key::Unknown.
            state.QueueKey(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as finger events too; their mouse copies would tap twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            PointerEvent p;
            p.phase = e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
            p.pointerId = 0;
            p.position = PointsToPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            state.QueuePointer(p);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            PointerEvent p;
            p.position = NormalisedToPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
            long long finger = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                p.phase = PointerPhase::Down;
                // Every touch gets a fresh id, even if SDL reuses its finger id: the first touch
                // is 1, the next 2. Counting from 1 keeps 0 for the mouse.
                p.pointerId = fingers_[finger] = nextFinger_++;
            } else {
                auto it = fingers_.find(finger);
                // An up whose down was not recorded has no pointer id to report, so it is dropped.
                if (it == fingers_.end()) return;
                p.phase = PointerPhase::Up;
                p.pointerId = it->second;
                fingers_.erase(it);
            }
            state.QueuePointer(p);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // For an added device, which is a device index, but the removal event carries the
                // instance id. The map is therefore keyed by the instance id, asked from the
                // opened pad.
                int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // SDL counts opens of the same controller, so this close only gives back the extra
                // one and the stored handle stays valid.
                if (gamepads_.count(id)) SDL_GameControllerClose(pad);  // already open: SDL sent it twice
                else gamepads_[id] = pad;
            }
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = gamepads_.find(e.cdevice.which);
            if (it != gamepads_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                gamepads_.erase(it);
            }
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (PadButton(e.cbutton.button, b)) state.QueueGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The left stick and the triggers count as buttons pressed past half way, let go below a
            // third (so a stick resting near the line does not chatter).
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // One stick axis drives two opposite buttons. For the positive one, a raw 20000 (about
            // 0.61) presses, 13000 (about 0.40) changes nothing and 10000 (about 0.31) releases.
            // Both are updated on each event, so a jump from one side to the other releases the
            // old direction and presses the new one.
            auto axis = [&](GamepadButton negative, GamepadButton positive) {
                SetAxisButton(state, negative, v < -0.5f, v > -0.33f);
                SetAxisButton(state, positive, v > 0.5f, v < 0.33f);
            };
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: axis(GamepadButton::DpadLeft, GamepadButton::DpadRight); break;
                // SDL's vertical axis grows downwards, so negative values mean up.
                case SDL_CONTROLLER_AXIS_LEFTY: axis(GamepadButton::DpadUp, GamepadButton::DpadDown); break;
                // Triggers run from 0 upwards and so need only the positive thresholds.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: SetAxisButton(state, GamepadButton::LeftTrigger, v > 0.5f, v < 0.33f); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: SetAxisButton(state, GamepadButton::RightTrigger, v > 0.5f, v < 0.33f); break;
                default: break;
            }
            return;
        }
        case SDL_WINDOWEVENT:
            // Keys let go while another window has focus never report their up here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.QueueReleaseAll();
            return;
        default: return;
    }
}

}  // namespace engine
