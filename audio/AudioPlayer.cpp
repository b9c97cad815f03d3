/*
 * The copy that claims _singleton survives scene loads and plays the click for each button
 * notification. A later copy destroys its own object and never subscribes. Listening lasts from
 * OnEnabled to OnDisabled.
 */
#include "audio/AudioPlayer.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/singleton.h"
#include "engine/ui/ui_button.h"

namespace nilo {

NILO_COMPONENT(AudioPlayer) {
    type.Field("audioSourceSFX", &AudioPlayer::audioSourceSFX).Field("buttonClick", &AudioPlayer::buttonClick);
}

AudioPlayer::~AudioPlayer() { engine::ReleaseSingleton(_singleton, this); }

void AudioPlayer::OnCreate() {
    if (!engine::ClaimSingleton(_singleton, this)) {
        // A later copy (a scene that brings its own) leaves with its whole object.
        isDuplicate_ = true;
        GetEngine().Destroy(&Object());
        return;
    }
    GetEngine().KeepAcrossLoads(&Object());
}

void AudioPlayer::OnEnabled() {
    // The flag is set in OnCreate, so a rejected copy that is still enabled before it goes does
    // not add a second click to each press.
    if (!isDuplicate_) clicks_ = engine::UIButton::onAnyClick.Subscribe(this, &AudioPlayer::OnButtonClickedHandler);
}

void AudioPlayer::OnDisabled() { clicks_.Reset(); }

void AudioPlayer::OnDestroyed() { engine::ReleaseSingleton(_singleton, this); }

void AudioPlayer::OnButtonClickedHandler(engine::UIButton&) { playButton(); }

void AudioPlayer::playButton() {
    if (engine::AudioSource* source = audioSourceSFX.Get()) source->PlayOneShot(buttonClick);
}

}  // namespace nilo
