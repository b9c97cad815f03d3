#pragma once
// The audio system: the mixer, the voices that sound and the backend the mix goes to. It starts on
// the null backend; Open picks the device, SDL's dummy driver or null, and never fails: if a device
// cannot be had it says why once in the log and carries on with a backend that still mixes.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/wav_recorder.h"

namespace engine {

namespace detail {
struct MixCore;
}

enum class AudioOutput {
    Device,  // the sound card through SDL, falling back to SDL's dummy driver, then to null
    Dummy,   // SDL's dummy driver: a real device thread that plays into nothing
    Null,    // no thread; the engine's clock drives the mix (headless runs, tests)
};

// What one sounding voice is, for tests and diagnostics.
struct VoiceInfo {
    std::string clip;
    std::string group;
    bool oneShot = false;
    bool loop = false;
    float pitch = 1.0f;
    float gain = 1.0f;       // source volume × one-shot scale × group gains up to Master
    float pan = 0.0f;        // the source's pan plus a one-shot's own, −1 left … 1 right
    double seconds = 0.0;    // position in the clip
};

class AudioSystem {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& Mixer();
    const AudioMixer& Mixer() const;

    void Open(AudioOutput output);
    const std::string& BackendName() const;
    // True on the null backend: Advance, Render and Pull move the mix forward.
    bool DrivenByClock() const;

    // Mixes `seconds` worth of audio into nothing when the clock drives the mix (does nothing while
    // a device pulls on its own), so sounds end in a headless run exactly when they would be heard.
    void Advance(double seconds);
    // Mixes the next `frames` stereo frames (interleaved left, right) into `out`.
    void Render(float* out, size_t frames);
    std::vector<float> Pull(size_t frames);

    // Writes everything mixed from now on into a 16-bit stereo WAV file; a recording already
    // running is closed first. False with `error` naming the file when it cannot be written.
    bool StartRecording(const std::string& path, std::string& error);
    bool Recording() const { return recorder_ != nullptr; }
    // Ends the recording (with a short fade) and completes the file. False with `error` when any of
    // it could not be written; `stats` gets its length, peak and clipped samples either way.
    bool StopRecording(RecordingStats& stats, std::string& error);

    std::vector<VoiceInfo> ActiveVoices() const;
    size_t ActiveVoiceCount() const;
    void StopAll();

    std::shared_ptr<detail::MixCore> Core() const { return core_; }

private:
    std::shared_ptr<detail::MixCore> core_;
    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<WavRecorder> recorder_;
    double pendingFrames_ = 0.0;
    std::vector<float> scratch_;
};

}  // namespace engine
