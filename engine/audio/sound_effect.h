#pragma once
// A short effect made of tone layers, each starting at its own time (a two-note chime is two layers).
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_voice.h"

namespace engine {

struct SoundLayer {
    ToneParams tone;
    float start = 0.0f;  // seconds from the start of the effect
};

struct SoundEffectDefinition {
    std::string name;
    float volume = 1.0f;
    std::vector<SoundLayer> layers;
};

// Mono clip at 44100 Hz, as long as its longest-reaching layer, clamped to [-1, 1].
ClipPtr SynthesizeEffect(const SoundEffectDefinition& effect);

}  // namespace engine
