#pragma once
// The autoplayer's way through the tutorial and the hints, as a person goes through them: it waits
// for a panel to come up, reads it for a moment and answers it through the interface. It taps the
// offer that the tap finger points at, presses the jump button that the jump step shows, and taps a
// hint panel away once it lets itself be dismissed. It looks only at the screen (the panels, the
// finger, the buttons) and acts only through taps queued into the input system, or through the keys
// or gamepad buttons that do the same (PlayerDevice).
#include <string>

#include "devtools/PlayerDevice.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_system.h"

namespace nilo {

class TutorialPanelReader : public engine::InputFeed {
public:
    static constexpr double kReadingSeconds = 0.5;  // real time to read a step before acting

    // A slower reader (a new player who reads every word) takes longer before acting on a step.
    explicit TutorialPanelReader(AutoplayInput input = AutoplayInput::Pointer, double stepReadingSeconds = kReadingSeconds)
        : device_(input), stepReadingSeconds_(stepReadingSeconds) {}

    void Feed(engine::Engine& engine, engine::InputState& state) override;

    int PanelsAnswered() const { return answered_; }

private:
    bool Answer(engine::Engine& engine, engine::SceneObject& panel, engine::InputState& state);

    engine::Ref<engine::SceneObject> panel_;  // the panel up now
    double shownAt_ = 0;                      // real time it came up
    bool answeredThis_ = false;
    bool releaseJump_ = false;
    engine::Ref<engine::SceneObject> heldButton_;
    int answered_ = 0;
    PlayerDevice device_;
    double stepReadingSeconds_;
};

// Adds the panel reader to the engine's input (installing the input system if needed).
TutorialPanelReader& InstallTutorialPanelReader(engine::Engine& engine, AutoplayInput input = AutoplayInput::Pointer,
                                                double stepReadingSeconds = TutorialPanelReader::kReadingSeconds);

}  // namespace nilo
