#pragma once
// A sound held in memory: float PCM, mono or stereo, interleaved. Clips are immutable once made and
// shared by pointer, so a clip the audio thread is still mixing stays alive after its owner lets go.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // `samples` holds frames * channels values; channels is 1 or 2.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
    // A clip with a length and no samples: it reads as silence throughout. For a run nobody hears,
    // where a sound's length (when it ends, where a looping one stands) matters but not its sound.
    static std::shared_ptr<const AudioClip> Silent(std::string name, int channels, int sampleRate, size_t frames);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    size_t Frames() const { return frames_; }
    double LengthSeconds() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }
    const std::vector<float>& Samples() const { return samples_; }
    // Out-of-range frames read as silence; a mono clip answers the same value for both channels.
    float Sample(size_t frame, int channel) const {
        if (frame >= frames_ || samples_.empty()) return 0.0f;
        return samples_[frame * channels_ + (channels_ == 2 ? channel : 0)];
    }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    size_t frames_;
    std::vector<float> samples_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
