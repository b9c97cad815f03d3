/*
 * Adds an effect's layers, each a tone with its own start time, into one mono clip.
 */
#include "engine/audio/sound_effect.h"

#include <algorithm>
#include <cmath>

namespace engine {

ClipPtr SynthesizeEffect(const SoundEffectDefinition& effect) {
    const int rate = AudioClip::kSampleRate;
    double length = 0.0;
    // The latest end sets the length: a layer starting at 0.25 s and lasting 0.25 s needs 22050
    // samples.
    for (auto& layer : effect.layers) length = std::max(length, double(layer.start) + layer.tone.duration);
    std::vector<float> samples(size_t(std::ceil(length * rate)), 0.0f);
    for (auto& layer : effect.layers) {
        ToneParams tone = layer.tone;
        tone.volume *= effect.volume;
        RenderTone(tone, samples, size_t(std::lround(double(layer.start) * rate)), false, rate);
    }
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(effect.name, 1, rate, std::move(samples));
}

}  // namespace engine
