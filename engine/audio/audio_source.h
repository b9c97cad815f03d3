#pragma once
// A sound emitter on a scene object. The designer sets its clip, mixer group, volume, pitch, loop
// and play-on-awake in the scene file; game code writes the same fields and calls Play, Stop,
// PlayOneShot and IsPlaying. Field changes are heard from the next call on this source or the
// end of the frame, whichever comes first.
//
// Like a real mixing desk channel it only sounds while active and enabled: disabling it stops it,
// enabling it again starts the clip if playOnAwake is set, and Play on a disabled source does nothing.
#include <memory>
#include <string>

#include "engine/audio/audio_playback.h"
#include "engine/audio/sound_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // --- designer fields -----------------------------------------------------------------------
    SoundClip clip;
    std::string group;  // mixer group name ("Music", "SFX"); "" is Master
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float panStereo = 0.0f;  // −1 left, 0 centre, 1 right

    // --- playing -------------------------------------------------------------------------------
    // Starts `clip` from its beginning (cutting an earlier Play, not the one-shots).
    void Play();
    // Silences the clip and the one-shots.
    void Stop();
    // Layers a clip over whatever sounds, at volume × volumeScale, `pan` away from panStereo;
    // cuts nothing off.
    void PlayOneShot(const SoundClip& oneShot, float volumeScale = 1.0f, float pan = 0.0f);
    // The clip Play started is sounding (and is still this source's clip).
    bool IsPlaying();
    // Seconds into the clip.
    double Time();
    size_t PlayingOneShots() const { return playback_ ? playback_->PlayingOneShots() : 0; }

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    // Hands the fields to the playback.
    void Apply();

    std::unique_ptr<AudioPlayback> playback_;
    std::string appliedGroup_;
    bool groupApplied_ = false;
};

}  // namespace engine
