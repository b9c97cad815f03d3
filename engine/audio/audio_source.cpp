/*
 * Copies a scene object's sound fields into an AudioPlayback and passes the play calls on to it.
 * OnCreate makes that playback, and until then calls do nothing or answer zero. Apply is the one
 * path for the fields: it runs before a play or a query and at each late frame, so game code can
 * write the fields directly.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace engine {

NILO_COMPONENT(AudioSource) {
    type.Field("clip", &AudioSource::clip)
        .Field("group", &AudioSource::group)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("panStereo", &AudioSource::panStereo);
}

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::OnCreate() {
    AudioService* service = AudioService::Of(GetEngine());
    // Without an audio service the source stays silent and answers "not playing".
    playback_ = std::make_unique<AudioPlayback>(service ? &service->System() : nullptr);
    Apply();
}

void AudioSource::Apply() {
    if (!playback_) return;
    // The lookup by name runs when the name changes, not every frame. appliedGroup_ starts empty,
    // just like an unset group, so the flag is what makes the first pass route in that case.
    if (!groupApplied_ || appliedGroup_ != group) {
        AudioService* service = AudioService::Of(GetEngine());
        playback_->SetGroup(service ? service->Group(group) : nullptr);
        appliedGroup_ = group;
        groupApplied_ = true;
    }
    playback_->SetVolume(volume);
    playback_->SetPitch(pitch);
    playback_->SetLoop(loop);
    playback_->SetPan(panStereo);
    playback_->SetClip(clip.Resolve());
}

void AudioSource::Play() {
    if (!playback_) return;
    if (!IsActiveAndEnabled()) {
        Log::Trace("audio: '" + Name() + "' cannot play while disabled");
        return;
    }
    Apply();
    playback_->Play();
}

void AudioSource::Stop() {
    if (playback_) playback_->Stop();
}

void AudioSource::PlayOneShot(const SoundClip& oneShot, float volumeScale, float pan) {
    if (!playback_ || !IsActiveAndEnabled()) return;
    Apply();
    playback_->PlayOneShot(oneShot.Resolve(), volumeScale, pan);
}

bool AudioSource::IsPlaying() {
    if (!playback_) return false;
    // If clip was changed since Play, this cuts the old voice, so the answer is false for a sound
    // the source no longer holds.
    Apply();
    return playback_->IsPlaying();
}

double AudioSource::Time() {
    if (!playback_) return 0.0;
    Apply();
    return playback_->Time();
}

void AudioSource::OnEnabled() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnLateFrame() { Apply(); }

}  // namespace engine
