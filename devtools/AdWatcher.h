#pragma once
// The autoplayer's patience with adverts: like a person it waits out an advert card to its end and
// taps "Close" once the button shows, and when the lose panel offers a rewarded video after the last
// life it takes it. It looks only at the screen (the card and its button, the lose panel's button)
// and acts only through taps, queued into the input system at the start of each frame, or through the
// keys or gamepad buttons that press the same buttons (PlayerDevice).
#include "devtools/PlayerDevice.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_system.h"

namespace nilo {

class AdWatcher : public engine::InputFeed {
public:
    explicit AdWatcher(AutoplayInput input = AutoplayInput::Pointer) : device_(input) {}
    void Feed(engine::Engine& engine, engine::InputState& state) override;

    int AdvertsClosed() const { return closed_; }
    int RewardsTaken() const { return rewardsTaken_; }

private:
    // Presses the button once it is shown (with keys or a pad, once the focus has got there).
    bool TapWhenShown(engine::Engine& engine, engine::SceneObject* button, engine::InputState& state);

    bool tappedClose_ = false;     // once per card
    bool tappedOffer_ = false;     // once per showing of the lose panel
    bool awaitingResume_ = false;  // a continue was taken: the pause panel comes next
    int closed_ = 0;
    int rewardsTaken_ = 0;
    PlayerDevice device_;
};

// Adds the ad watcher to the engine's input (installing the input system if needed).
AdWatcher& InstallAdWatcher(engine::Engine& engine, AutoplayInput input = AutoplayInput::Pointer);

}  // namespace nilo
