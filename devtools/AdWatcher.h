#pragma once
// The autoplayer's patience with adverts: like a person it waits out an advert card to its end and
// taps "Close" once the button shows, and when the lose panel offers a rewarded video after the last
// life it takes it. It looks only at the screen (the card and its button, the lose panel's button)
// and acts only through taps, queued into the input system at the start of each frame.
#include "engine/core/scene_object.h"
#include "engine/input/input_system.h"

namespace nilo {

class AdWatcher : public engine::InputFeed {
public:
    void Feed(engine::Engine& engine, engine::InputState& state) override;

    int AdvertsClosed() const { return closed_; }
    int RewardsTaken() const { return rewardsTaken_; }

private:
    bool TapWhenShown(engine::SceneObject* button, engine::InputState& state);

    bool tappedClose_ = false;     // once per card
    bool tappedOffer_ = false;     // once per showing of the lose panel
    bool awaitingResume_ = false;  // a continue was taken: the pause panel comes next
    int closed_ = 0;
    int rewardsTaken_ = 0;
};

// Adds the ad watcher to the engine's input (installing the input system if needed).
AdWatcher& InstallAdWatcher(engine::Engine& engine);

}  // namespace nilo
