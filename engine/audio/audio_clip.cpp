#include "engine/audio/audio_clip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate),
      samples_(std::move(samples)) {
    // A stray half frame would make every read past it guess; drop it.
    samples_.resize(samples_.size() - samples_.size() % channels_);
    frames_ = samples_.size() / channels_;
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, int channels, int sampleRate, size_t frames) {
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::vector<float>{});
    clip->frames_ = frames;
    return clip;
}

}  // namespace engine
