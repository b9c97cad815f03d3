#pragma once
// The click of every button of the game, for the whole run: one persistent player that hears each
// button's click through the engine's shared button notification, so buttons of scenes loaded later
// and buttons made at run time click too, and each press clicks exactly once.
#include "engine/audio/sound_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {
class AudioSource;
class UIButton;
}  // namespace engine

namespace nilo {

class AudioPlayer : public engine::Component {
public:
    static inline AudioPlayer* _singleton = nullptr;

    engine::Ref<engine::AudioSource> audioSourceSFX;  // designer-set
    engine::SoundClip buttonClick;                    // designer-set

    // Plays the click once, layered over whatever the source plays.
    void playButton();

    ~AudioPlayer() override;
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void OnButtonClickedHandler(engine::UIButton& button);
    engine::Subscription clicks_;
    bool isDuplicate_ = false;
};

}  // namespace nilo
