/*
 * Restores both switches from the preferences at first activation and sends later presses through
 * the same two setters. A setter stores the state, has WriteSwitch update the mixer and the
 * preferences, raises its own change event and then announces itself on an event shared by all
 * controllers. The others answer in Follow, which does not raise the shared event again, so the
 * exchange ends there.
 */
#include "audio/AudioMixerController.h"

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/storage/preferences_service.h"

namespace nilo {

NILO_COMPONENT(AudioMixerController) {
    type.Method("OnMuteMusicPressed", &AudioMixerController::OnMuteMusicPressed)
        .Method("OnMuteSFXPressed", &AudioMixerController::OnMuteSFXPressed);
}

void AudioMixerController::OnCreate() {
    if (auto* audio = engine::AudioService::Of(GetEngine())) audioMixer = &audio->Mixer();
    peers_ = OnSwitchWritten.Subscribe([this](AudioMixerController* writer) {
        // The event is static, so a controller also hears its own writes and those from other
        // engines; both are skipped.
        if (writer != this && &writer->GetEngine() == &GetEngine()) Follow(*writer);
    });
}

void AudioMixerController::Follow(const AudioMixerController& writer) {
    // The mixer and the preferences are written already: only the state and what shows it follow.
    if (isMusicEnabled != writer.isMusicEnabled) {
        // Stored before the event is raised, so a listener that reads the field sees the new
        // state.
        isMusicEnabled = writer.isMusicEnabled;
        OnMusicStateChanged.Raise(isMusicEnabled);
    }
    if (isSFXEnabled != writer.isSFXEnabled) {
        isSFXEnabled = writer.isSFXEnabled;
        OnSFXStateChanged.Raise(isSFXEnabled);
    }
}

void AudioMixerController::OnFirstActive() {
    engine::PreferencesStore& prefs = engine::PreferencesService::Of(GetEngine());
    // Going through the setter raises the event even when the value equals the default, which
    // gives listeners their first state.
    IsMusicEnabled(prefs.GetInt(audioMusicStateKey, 1) != 0);
    IsSFXEnabled(prefs.GetInt(audioSFXStateKey, 1) != 0);
}

void AudioMixerController::OnMuteMusicPressed() { IsMusicEnabled(!isMusicEnabled); }
void AudioMixerController::OnMuteSFXPressed() { IsSFXEnabled(!isSFXEnabled); }

void AudioMixerController::IsMusicEnabled(bool value) {
    isMusicEnabled = value;
    WriteSwitch(value, audioMusicVariableKey, kMusicOnDecibels, audioMusicStateKey);
    OnMusicStateChanged.Raise(value);
    OnSwitchWritten.Raise(this);
}

void AudioMixerController::IsSFXEnabled(bool value) {
    isSFXEnabled = value;
    WriteSwitch(value, audioSFXVariableKey, kSFXOnDecibels, audioSFXStateKey);
    OnSFXStateChanged.Raise(value);
    OnSwitchWritten.Raise(this);
}

void AudioMixerController::WriteSwitch(bool value, const char* variableKey, float onDecibels, const char* stateKey) {
    // Music switched on goes to -18 dB, effects to 0 dB; either one switched off goes to -80 dB.
    if (audioMixer) audioMixer->SetFloat(variableKey, value ? onDecibels : kOffDecibels);
    // A store that cannot be written says so in the log; the switch still holds for this run.
    engine::PreferencesService::Of(GetEngine()).SetInt(stateKey, value ? 1 : 0);
}

}  // namespace nilo
