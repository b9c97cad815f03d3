#pragma once
// Inside the audio system: the voices that sound right now and the mix that sums them. Shared by
// the system, the backends' audio thread and every playback, behind one mutex; a playback holds it
// weakly so a playback outliving the system simply goes quiet.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/peak_limiter.h"

namespace engine {
class WavRecorder;
}

namespace engine::detail {

// A playback's settings, written by the game while the audio thread reads them.
struct PlaybackSettings {
    std::atomic<float> volume{1.0f};
    std::atomic<float> pitch{1.0f};
    std::atomic<bool> loop{false};
    std::atomic<float> pan{0.0f};  // −1 left, 0 centre, 1 right
    std::atomic<MixerGroup*> group{nullptr};
};

struct Voice {
    uint64_t id = 0;
    uint64_t owner = 0;  // the playback that started it
    ClipPtr clip;
    std::shared_ptr<PlaybackSettings> settings;
    bool oneShot = false;
    float volumeScale = 1.0f;
    float pan = 0.0f;       // a one-shot's own place, added to its source's pan
    double position = 0.0;  // in clip frames
    float lastGain = 0.0f;
    float lastLeft = 1.0f, lastRight = 1.0f;  // the pan's channel gains in the last block
    bool started = false;
    bool finished = false;
    // Frames into the fade-in, and of the fade-out once the voice has been cut (Stop, a new Play,
    // a new clip): a voice never starts or stops with a jump.
    size_t fadeIn = 0;
    bool cut = false;
    size_t fadeOutLeft = 0;

    // Still sounding for its owner, and not only fading out after a cut.
    bool Live() const { return !cut && !finished; }
};

struct MixCore {
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr size_t kMaxVoices = 64;
    // The fade a voice starts with and the one it ends with when cut short: about 3 ms.
    static constexpr size_t kEdgeFrames = 128;

    mutable std::mutex mutex;
    AudioMixer mixer;
    std::vector<Voice> voices;
    uint64_t nextVoiceId = 1;
    uint64_t nextOwnerId = 1;
    WavRecorder* recorder = nullptr;  // hears every rendered block when set
    PeakLimiter limiter;               // the heard mix's last stage

    // Caller holds `mutex`.
    uint64_t StartVoice(uint64_t owner, ClipPtr clip, std::shared_ptr<PlaybackSettings> settings, bool oneShot,
                        float volumeScale, float pan = 0.0f);
    void StopVoices(uint64_t owner, bool oneShotsToo);
    // Cuts one voice: it fades out over kEdgeFrames and is gone.
    void CutVoice(uint64_t id);
    // The live voices, without those fading out after a cut.
    size_t LiveVoices() const;
    float GainOf(const Voice& v) const;
    // Locks `mutex` itself; `out` gets frames * 2 interleaved stereo floats.
    void Render(float* out, size_t frames);
    // Moves every voice on by `frames` exactly as Render would, for a mix nobody hears (the clock
    // driving a headless run): no sound is made unless a recorder listens, in which case the block
    // is mixed into `out` after all. Locks `mutex` itself.
    void RenderUnheard(float* out, size_t frames);

private:
    // Caller holds `mutex`. heard: make the sound into `out`; otherwise only move the voices on.
    void Mix(float* out, size_t frames, bool heard);
};

}  // namespace engine::detail
