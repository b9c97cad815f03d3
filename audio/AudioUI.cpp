/*
 * Listens to a mixer controller only while enabled and sets each pair of indicators to opposite
 * states; it keeps no copy of the switches.
 */
#include "audio/AudioUI.h"

#include "audio/AudioMixerController.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(AudioUI) {
    type.Field("audioController", &AudioUI::audioController)
        .Field("musicEnabledIndicator", &AudioUI::musicEnabledIndicator)
        .Field("sfxEnabledIndicator", &AudioUI::sfxEnabledIndicator)
        .Field("musicDisabledIndicator", &AudioUI::musicDisabledIndicator)
        .Field("sfxDisabledIndicator", &AudioUI::sfxDisabledIndicator);
}

namespace {

// An indicator left empty is skipped, so a pair may have just one side.
void Show(const engine::Ref<engine::SceneObject>& indicator, bool shown) {
    if (auto* o = indicator.Get()) o->SetActive(shown);
}

}  // namespace

void AudioUI::OnEnabled() {
    // The search includes inactive objects, and its result is kept, so later enables reuse the
    // same controller.
    if (!audioController) audioController = GetEngine().FindComponent<AudioMixerController>(true);
    if (auto* c = audioController.Get()) {
        onMusic_ = c->OnMusicStateChanged.Subscribe(this, &AudioUI::OnMusicStateChangedHandler);
        onSFX_ = c->OnSFXStateChanged.Subscribe(this, &AudioUI::OnSFXStateChangedHandler);
    }
}

void AudioUI::OnDisabled() {
    // Released here because OnEnabled subscribes afresh each time; a disabled panel leaves its
    // indicators as they were.
    onMusic_.Reset();
    onSFX_.Reset();
}

void AudioUI::OnMusicStateChangedHandler(bool state) {
    Show(musicEnabledIndicator, state);
    Show(musicDisabledIndicator, !state);
}

void AudioUI::OnSFXStateChangedHandler(bool state) {
    Show(sfxEnabledIndicator, state);
    Show(sfxDisabledIndicator, !state);
}

}  // namespace nilo
