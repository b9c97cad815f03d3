#include "engine/audio/synth_voice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the square's jumps over one sample (PolyBLEP), which takes the harsh aliasing out of
// high notes without changing how the voice sounds.
double PolyBlep(double t, double dt) {
    // Here t is the phase since the jump and dt the phase step per sample. At t = 0 the result is
    // -1, which brings the square's +1 to 0, the middle of the jump; it fades to 0 at t = dt. The
    // branch below mirrors this just before the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2π·phase) for phase in [0, 1), to about 1e-6: the library's sin() was most of the time
// spent making the tunes.
double SineOfPhase(double phase) {
    double x = phase < 0.5 ? phase : phase - 1.0;  // [-0.5, 0.5)
    // Fold into [-0.25, 0.25], where the odd polynomial below is accurate.
    if (x > 0.25) x = 0.5 - x;
    // Folding uses the sine's symmetry: phase 0.4 becomes 0.1, which has the same sine.
    if (x < -0.25) x = -0.5 - x;
    const double y = kTwoPi * x;
    const double y2 = y * y;
    return y * (1.0 + y2 * (-1.0 / 6 + y2 * (1.0 / 120 + y2 * (-1.0 / 5040 + y2 * (1.0 / 362880)))));
}

// The state must not be 0, because shifts and xors would keep it there for good.
uint32_t NextRandom(uint32_t& state) {
    // xorshift32: tiny, fast and the same on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The release starts from the level reached at that moment, not from sustain, so a tone cut short
// in its decay does not jump. With duration 0.1 and release 0.02 the release starts at 0.08, and
// at 0.09 half the level is left.
double EnvelopeLevel(const Envelope& env, double t, double duration) {
    const double releaseStart = std::max(0.0, duration - env.release);
    auto held = [&](double at) {
        // With a zero attack or decay the comparison fails, so neither division sees a zero.
        if (at < env.attack) return at / env.attack;
        at -= env.attack;
        if (at < env.decay) return 1.0 - (1.0 - env.sustain) * (at / env.decay);
        return double(env.sustain);
    };
    if (t < releaseStart) return held(t);
    const double level = held(releaseStart);
    // Without a release the tone stops at its duration, and the division below is skipped.
    if (env.release <= 0.0) return t < duration ? level : 0.0;
    return level * std::max(0.0, 1.0 - (t - releaseStart) / env.release);
}

// A raised-cosine fade over the first and last `kEdgeSeconds` of every tone, whatever its envelope
// says: a tone never jumps in or out of the mix, so no envelope, however sharp, makes a click.
double EdgeRamp(size_t i, size_t frames, double edgeFrames) {
    const double fromEdge = double(std::min(i, frames - 1 - i));
    if (fromEdge >= edgeFrames) return 1.0;
    return 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * fromEdge / edgeFrames);
}

}  // namespace

// The match is exact, including case; out keeps its value when the name is unknown.
bool WaveformFromName(std::string_view name, Waveform& out) {
    static constexpr struct {
        std::string_view name;
        Waveform waveform;
    } kNames[] = {{"square", Waveform::Square},
                  {"triangle", Waveform::Triangle},
                  {"sine", Waveform::Sine},
                  {"noise", Waveform::Noise}};
    for (auto& n : kNames) {
        if (n.name == name) {
            out = n.waveform;
            return true;
        }
    }
    return false;
}

const char* WaveformName(Waveform w) {
    switch (w) {
        case Waveform::Square: return "square";
        case Waveform::Triangle: return "triangle";
        case Waveform::Sine: return "sine";
        case Waveform::Noise: return "noise";
    }
    return "?";
}

void RenderTone(const ToneParams& tone, std::vector<float>& out, size_t startFrame, bool wrap, int sampleRate) {
    if (out.empty() || tone.duration <= 0.0f || sampleRate <= 0) return;
    const size_t frames = size_t(std::ceil(double(tone.duration) * sampleRate));
    const double sr = sampleRate;
    const double f0 = std::max(1.0f, tone.frequency);
    const double f1 = std::max(1.0f, tone.frequencyEnd);
    const double lowpassCoeff = tone.lowpass > 0.0f ? 1.0 - std::exp(-kTwoPi * tone.lowpass / sr) : 1.0;
    const double highpassCoeff = tone.highpass > 0.0f ? 1.0 - std::exp(-kTwoPi * tone.highpass / sr) : 0.0;
    double below = 0.0;  // what the high-pass takes away
    uint32_t rng = tone.seed ? tone.seed : 1u;
    double noiseValue = 0.0;
    double phase = 0.0;
    double filtered = 0.0;

    // The exponential sweep as a constant ratio per sample: no pow() in the loop.
    const double sweepPerSample = f0 == f1 ? 1.0 : std::pow(f1 / f0, 1.0 / (double(tone.duration) * sr));
    double freq = f0;
    // Half the tone at most, so a very short tick still reaches its level in the middle.
    const double edgeFrames = std::min(double(kEdgeSeconds) * sr, double(frames) / 2.0);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / sr;
        const double dt = freq / sr;
        freq *= sweepPerSample;

        double wave = 0.0;
        switch (tone.waveform) {
            case Waveform::Square: {
                const double duty = tone.duty;
                wave = phase < duty ? 1.0 : -1.0;
                wave += PolyBlep(phase, dt);
                double fallPhase = phase + 1.0 - duty;
                if (fallPhase >= 1.0) fallPhase -= 1.0;
                wave -= PolyBlep(fallPhase, dt);
                // A square that is not half high has a mean of 2·duty − 1: taken out, or every
                // note would thump at its start and end as its envelope moves that offset.
                wave -= 2.0 * duty - 1.0;
                break;
            }
            case Waveform::Triangle: wave = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
            case Waveform::Sine: wave = SineOfPhase(phase); break;
            case Waveform::Noise:
                if (i == 0) noiseValue = double(NextRandom(rng)) / 2147483647.5 - 1.0;
                wave = noiseValue;
                break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (tone.waveform == Waveform::Noise) noiseValue = double(NextRandom(rng)) / 2147483647.5 - 1.0;
        }

        filtered += lowpassCoeff * (wave - filtered);
        below += highpassCoeff * (filtered - below);
        const double level = EnvelopeLevel(tone.envelope, t, tone.duration) * EdgeRamp(i, frames, edgeFrames);
        const double sample = (filtered - below) * level * tone.volume;

        size_t at = startFrame + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        out[at] += float(sample);
    }
}

}  // namespace engine
