#pragma once
// Mixer levels are in decibels; −80 dB and below is silence, exactly (not merely very quiet), so a
// switched-off group renders zeros.
#include <cmath>

namespace engine {

inline constexpr float kSilentDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

inline float DecibelsToGain(float db) {
    if (!(db > kSilentDecibels)) return 0.0f;  // also catches NaN
    return std::pow(10.0f, std::fmin(db, kMaxDecibels) / 20.0f);
}

inline float GainToDecibels(float gain) {
    if (!(gain > 0.0f)) return kSilentDecibels;
    return std::fmax(kSilentDecibels, 20.0f * std::log10(gain));
}

}  // namespace engine
