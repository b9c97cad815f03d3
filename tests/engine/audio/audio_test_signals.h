#pragma once
// Measuring rendered audio: loudness, the strength of one frequency, and simple test clips.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::audio_test {

inline constexpr double kPi = 3.141592653589793;

// RMS of one channel of an interleaved stereo block.
inline double Rms(const std::vector<float>& stereo, int channel = 0) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = channel; i < stereo.size(); i += 2, ++n) sum += double(stereo[i]) * stereo[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

inline bool AllZero(const std::vector<float>& block) {
    for (float s : block)
        if (s != 0.0f) return false;
    return true;
}

// Amplitude of `hz` in the left channel (Goertzel); a full-scale sine there answers about 1.
inline double ToneAmplitude(const std::vector<float>& stereo, double hz, int sampleRate = 44100) {
    const size_t n = stereo.size() / 2;
    const double w = 2.0 * kPi * hz / sampleRate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double s0 = stereo[2 * i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt(std::max(0.0, power)) / double(n);
}

inline ClipPtr SineClip(const std::string& name, double hz, double seconds, float amplitude = 0.5f) {
    std::vector<float> s(size_t(seconds * AudioClip::kSampleRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * float(std::sin(2.0 * kPi * hz * double(i) / AudioClip::kSampleRate));
    return std::make_shared<AudioClip>(name, 1, AudioClip::kSampleRate, std::move(s));
}

// Positive crossings per second of a mono clip: a cheap frequency estimate for plain waveforms.
inline double CrossingsPerSecond(const std::vector<float>& mono, size_t from, size_t to, int sampleRate = 44100) {
    size_t crossings = 0;
    for (size_t i = from + 1; i < to && i < mono.size(); ++i)
        if (mono[i - 1] < 0.0f && mono[i] >= 0.0f) ++crossings;
    return double(crossings) * sampleRate / double(to - from);
}

}  // namespace engine::audio_test
