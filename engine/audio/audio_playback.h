#pragma once
// What an audio source does: one clip that Play starts (and may loop), plus any number of one-shots
// layered over it. Volume, pitch and group apply at once to everything the playback has sounding,
// one-shots included; loop applies to the clip only.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

class AudioSystem;
namespace detail {
struct MixCore;
struct PlaybackSettings;
}  // namespace detail

class AudioPlayback {
public:
    // A playback without a system (or whose system is gone) stays silent and answers "not playing".
    explicit AudioPlayback(AudioSystem* system = nullptr);
    ~AudioPlayback();
    AudioPlayback(const AudioPlayback&) = delete;
    AudioPlayback& operator=(const AudioPlayback&) = delete;

    // Moves to another system, silencing what sounded on the old one.
    void Attach(AudioSystem* system);

    // Giving a different clip stops the one Play started, so the next Play (or a check of
    // IsPlaying) sees the new clip; giving the same clip again changes nothing.
    void SetClip(ClipPtr clip);
    const ClipPtr& Clip() const { return clip_; }

    // nullptr routes to Master.
    void SetGroup(MixerGroup* group);
    MixerGroup* Group() const;
    // Linear, clamped to [0, 1].
    void SetVolume(float volume);
    float Volume() const;
    // Playback rate: 2 plays an octave up in half the time. Clamped to [0, 3].
    void SetPitch(float pitch);
    float Pitch() const;
    void SetLoop(bool loop);
    bool Loop() const;
    // Place in the stereo field: −1 left, 0 centre, 1 right (the far channel gives way). Clamped.
    void SetPan(float pan);
    float Pan() const;

    // Starts the clip from its beginning, cutting off an earlier Play but none of the one-shots.
    void Play();
    // Silences the clip and the one-shots (each fades out over a few milliseconds).
    void Stop();
    // Layers `clip` over whatever sounds, at volume × `volumeScale`, `pan` away from the playback's
    // own place; never loops, stops nothing.
    void PlayOneShot(ClipPtr clip, float volumeScale = 1.0f, float pan = 0.0f);

    // The clip Play started is still sounding.
    bool IsPlaying() const;
    // Seconds into the clip Play started (0 when it is not playing).
    double Time() const;
    size_t PlayingOneShots() const;

private:
    std::weak_ptr<detail::MixCore> core_;
    std::shared_ptr<detail::PlaybackSettings> settings_;
    uint64_t ownerId_ = 0;
    uint64_t mainVoice_ = 0;
    ClipPtr clip_;
};

}  // namespace engine
