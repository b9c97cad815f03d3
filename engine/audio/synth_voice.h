#pragma once
// The one oscillator every synthesised sound and tune is made of: a waveform with an exponential
// frequency sweep, an attack-decay-sustain-release envelope, an optional one-pole low-pass that
// softens the square and the noise and an optional one-pole high-pass that keeps a bass's harmonics
// and drops the fundamental a small speaker cannot play anyway. Rendering is deterministic (noise has a fixed seed), so the
// same definition always gives the same samples.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Waveform { Square, Triangle, Sine, Noise };

// "square", "triangle", "sine", "noise"; false for anything else.
bool WaveformFromName(std::string_view name, Waveform& out);
const char* WaveformName(Waveform w);
inline constexpr const char* kWaveformNames = "square, triangle, sine, noise";

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.0f;     // seconds from full level down to `sustain`
    float sustain = 1.0f;   // level held until the release
    float release = 0.02f;  // seconds to silence at the end of the tone
};

struct ToneParams {
    Waveform waveform = Waveform::Square;
    float frequency = 440.0f;     // Hz at the start; for noise, how often a new random value is drawn
    float frequencyEnd = 440.0f;  // Hz at the end (exponential sweep)
    float duration = 0.1f;        // seconds, release included
    Envelope envelope;
    float volume = 1.0f;
    float duty = 0.5f;    // square only: fraction of the period spent high
    float lowpass = 0.0f;   // cut-off in Hz; 0 leaves the tone as it is
    float highpass = 0.0f;  // cut-off in Hz below which the tone thins out (a bass a phone can play); 0: none
    uint32_t seed = 1;     // noise only
};

// Every tone fades in over its first and out over its last few milliseconds, on top of its envelope.
inline constexpr float kEdgeSeconds = 0.003f;

// Adds the tone into mono `out` from `startFrame` on. Samples that fall past the end are dropped,
// or, with `wrap`, added at the start again (a looping tune's last notes ring into its first bar).
void RenderTone(const ToneParams& tone, std::vector<float>& out, size_t startFrame, bool wrap, int sampleRate);

}  // namespace engine
