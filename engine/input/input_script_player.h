#pragma once
// Plays an input script into the engine at step 1 of each frame: every command whose time has come
// on the unscaled clock (which keeps running while the game is paused, so a script can press
// "Resume") is queued with the rest of that frame's input.
//
//   engine::PlayInputScript(engine, *engine::LoadInputScript("input.txt", error));
#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/input/input_system.h"

namespace engine {

class InputScriptPlayer : public InputFeed {
public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

    void Feed(Engine& engine, InputState& state) override;

    bool Finished() const { return next_ >= script_.commands.size() && pendingKeyUps_.empty() && pendingPadUps_.empty(); }
    // Commands that could not be carried out ("input.txt:4: tap-object 'Offer 2': no active object
    // of that name"); each is also logged as an error.
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    void Run(const InputCommand& c, Engine& engine, InputState& state);
    void Fail(const InputCommand& c, const std::string& message);

    InputScript script_;
    size_t next_ = 0;
    std::vector<Key> pendingKeyUps_;
    std::vector<GamepadButton> pendingPadUps_;
    std::vector<std::string> errors_;
};

// Installs the engine's InputSystem if needed and adds a player for the script; returns it.
InputScriptPlayer& PlayInputScript(Engine& engine, InputScript script);

}  // namespace engine
