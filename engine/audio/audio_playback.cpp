/*
 * Turns play, stop and settings calls into voices on an audio system's mix core. The core is held
 * weakly and locked for the length of a call, so once the system is gone calls that need it do
 * nothing or answer zero. Voices are started with the same settings object the setters write,
 * which is how a new volume or pitch reaches sounds already playing. Voices are told apart by
 * ownerId_, and mainVoice_ names the one Play started.
 */
#include "engine/audio/audio_playback.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/mix_core.h"

namespace engine {

AudioPlayback::AudioPlayback(AudioSystem* system) : settings_(std::make_shared<detail::PlaybackSettings>()) {
    Attach(system);
}

AudioPlayback::~AudioPlayback() { Stop(); }

void AudioPlayback::Attach(AudioSystem* system) {
    // Stop needs the old core and the old ownerId_ to find the voices started through them, so it
    // runs before both are reset.
    Stop();
    core_.reset();
    ownerId_ = 0;
    if (!system) return;
    auto core = system->Core();
    std::lock_guard lock(core->mutex);
    ownerId_ = core->nextOwnerId++;
    core_ = core;
}

void AudioPlayback::SetClip(ClipPtr clip) {
    // AudioSource hands its clip over every frame; without this early return each of those calls
    // would cut the sound.
    if (clip == clip_) return;
    if (auto core = core_.lock()) {
        std::lock_guard lock(core->mutex);
        core->CutVoice(mainVoice_);
    }
    mainVoice_ = 0;
    clip_ = std::move(clip);
}

void AudioPlayback::SetGroup(MixerGroup* group) { settings_->group.store(group); }
MixerGroup* AudioPlayback::Group() const { return settings_->group.load(); }

void AudioPlayback::SetVolume(float volume) {
    // std::clamp lets NaN through, since its comparisons are all false, so NaN is turned away
    // first and the old volume stays.
    if (std::isnan(volume)) return;
    settings_->volume.store(std::clamp(volume, 0.0f, 1.0f));
}
float AudioPlayback::Volume() const { return settings_->volume.load(); }

void AudioPlayback::SetPitch(float pitch) {
    if (std::isnan(pitch)) return;
    settings_->pitch.store(std::clamp(pitch, 0.0f, 3.0f));
}
float AudioPlayback::Pitch() const { return settings_->pitch.load(); }

void AudioPlayback::SetLoop(bool loop) { settings_->loop.store(loop); }

void AudioPlayback::SetPan(float pan) {
    if (std::isnan(pan)) return;
    settings_->pan.store(std::clamp(pan, -1.0f, 1.0f));
}
float AudioPlayback::Pan() const { return settings_->pan.load(); }
bool AudioPlayback::Loop() const { return settings_->loop.load(); }

void AudioPlayback::Play() {
    auto core = core_.lock();
    if (!core || !clip_) return;
    std::lock_guard lock(core->mutex);
    core->CutVoice(mainVoice_);
    mainVoice_ = core->StartVoice(ownerId_, clip_, settings_, false, 1.0f);
}

void AudioPlayback::Stop() {
    mainVoice_ = 0;
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard lock(core->mutex);
    core->StopVoices(ownerId_, true);
}

void AudioPlayback::PlayOneShot(ClipPtr clip, float volumeScale, float pan) {
    auto core = core_.lock();
    if (!core || !clip) return;
    std::lock_guard lock(core->mutex);
    // The voice id is not kept, so a one-shot is later reached by owner, as in Stop. A NaN scale
    // becomes 0, like a negative one, because std::max keeps its first argument when the
    // comparison fails.
    core->StartVoice(ownerId_, std::move(clip), settings_, true, std::max(0.0f, volumeScale),
                     std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f));
}

bool AudioPlayback::IsPlaying() const {
    auto core = core_.lock();
    if (!core || mainVoice_ == 0) return false;
    std::lock_guard lock(core->mutex);
    return std::any_of(core->voices.begin(), core->voices.end(),
                       [&](const detail::Voice& v) { return v.id == mainVoice_ && v.Live(); });
}

double AudioPlayback::Time() const {
    auto core = core_.lock();
    if (!core || mainVoice_ == 0) return 0.0;
    std::lock_guard lock(core->mutex);
    // position counts clip frames: 22050 in a 44100 Hz clip answers 0.5 s.
    for (auto& v : core->voices)
        if (v.id == mainVoice_ && v.Live()) return v.position / v.clip->SampleRate();
    return 0.0;
}

size_t AudioPlayback::PlayingOneShots() const {
    auto core = core_.lock();
    if (!core) return 0;
    std::lock_guard lock(core->mutex);
    return size_t(std::count_if(core->voices.begin(), core->voices.end(),
                                [&](const detail::Voice& v) { return v.owner == ownerId_ && v.oneShot && v.Live(); }));
}

}  // namespace engine
