#pragma once
// The music and sound-effects switches: applied to the mixer's two groups, kept in the preferences
// store (missing means on) and announced to the settings screen at every change, the restore at
// start included. Two controllers on screen at once (the pause panel's and its settings popup's)
// follow each other: a switch written by one is shown by the other at once.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/subscription.h"

namespace engine {
class AudioMixer;
}

namespace nilo {

class AudioMixerController : public engine::Component {
public:
    static constexpr const char* audioMusicStateKey = "AUDIO_STATE_MUSIC";
    static constexpr const char* audioSFXStateKey = "AUDIO_STATE_SFX";
    static constexpr const char* audioMusicVariableKey = "musicVol";
    static constexpr const char* audioSFXVariableKey = "sfxVol";

    static constexpr float kMusicOnDecibels = -18.0f;
    static constexpr float kSFXOnDecibels = 0.0f;
    static constexpr float kOffDecibels = -80.0f;

    // The game's mixer; the engine has one, taken at creation (none without an audio service).
    engine::AudioMixer* audioMixer = nullptr;
    bool isMusicEnabled = true;
    bool isSFXEnabled = true;

    engine::Event<bool> OnMusicStateChanged;
    engine::Event<bool> OnSFXStateChanged;

    // Bound to the two switch buttons of the settings screen.
    void OnMuteMusicPressed();
    void OnMuteSFXPressed();

    void OnCreate() override;
    void OnFirstActive() override;

private:
    // Every write of a switch by any controller; the others of its engine take the new state.
    static inline engine::Event<AudioMixerController*> OnSwitchWritten;
    void Follow(const AudioMixerController& writer);
    engine::Subscription peers_;

    void IsMusicEnabled(bool value);
    void IsSFXEnabled(bool value);
    void WriteSwitch(bool value, const char* variableKey, float onDecibels, const char* stateKey);
};

}  // namespace nilo
