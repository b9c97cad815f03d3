#pragma once
// Turns SDL's window events into the engine's input: keys, mouse buttons and touches as pointer
// downs and ups (screen pixels, y down), gamepads through SDL_GameController (opened when plugged
// in, closed when removed; the left stick and the triggers become buttons). The window driver hands it every event:
//
//   engine::SdlInputSource source(engine);
//   hooks.onEvent = [&](const void* e) { source.HandleEvent(e); };
//
// F11 is left to the window driver, which toggles fullscreen itself.
#include <array>
#include <map>
#include <memory>

#include "engine/input/key.h"

namespace engine {

class Engine;
class InputState;

class SdlInputSource {
public:
    // Installs the engine's InputSystem if it has none and opens the game-controller subsystem.
    explicit SdlInputSource(Engine& engine);
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // sdlEvent points at an SDL_Event.
    void HandleEvent(const void* sdlEvent);
    int OpenGamepads() const { return static_cast<int>(gamepads_.size()); }

private:
    // An axis past its press point presses the button, below its release point lets it go.
    void SetAxisButton(InputState& state, GamepadButton button, bool press, bool release);

    Engine& engine_;
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> axisHeld_{};
    bool ownsControllerSubsystem_ = false;
    std::map<int, void*> gamepads_;       // joystick instance id -> SDL_GameController*
    std::map<long long, int> fingers_;    // SDL finger id -> our pointer id
    int nextFinger_ = 1;
};

}  // namespace engine
