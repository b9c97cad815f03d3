#pragma once
// The last stage of the mix: a look-ahead limiter that keeps the output's true peak (the peak of the
// waveform between samples, as a phone's converter draws it) under a ceiling. Below the ceiling it
// only delays the sound by kLatencyFrames; above it, it lowers the gain smoothly just before the loud
// moment and lets it back up over kReleaseSeconds, so a pile of effects never clips or clicks.
#include <array>
#include <cstddef>

namespace engine {

class PeakLimiter {
public:
    static constexpr int kChannels = 2;
    static constexpr double kCeilingDecibels = -1.5;  // a little under −1 dBTP, for the estimate's error
    static constexpr size_t kLookaheadFrames = 64;    // about 1.5 ms: the gain ramps down over this
    static constexpr size_t kDetectorFrames = 6;      // half the true-peak estimator's taps
    static constexpr size_t kLatencyFrames = kLookaheadFrames + kDetectorFrames - 1;
    static constexpr double kReleaseSeconds = 0.08;

    PeakLimiter();

    // Limits `frames` interleaved stereo frames in place; each comes out kLatencyFrames later.
    void Process(float* interleaved, size_t frames, int sampleRate);
    // True while samples that were put in have not all come out yet (silence needs no processing
    // once this is false).
    bool Holding() const { return framesSinceSound_ < kLatencyFrames + 1; }
    void Reset();

private:
    // Largest |value| of the waveform around the frame kDetectorFrames back, between its samples too.
    float TruePeakAtDetector() const;

    static constexpr size_t kTaps = 2 * kDetectorFrames;
    static constexpr size_t kPhases = 4;  // 4× oversampling, as the loudness standard measures
    std::array<std::array<float, kTaps>, kPhases - 1> phaseTaps_{};

    // Input history for the estimator, per channel: a ring written twice over, so the last kTaps
    // samples always lie in one run from historyAt_ on, oldest first.
    std::array<std::array<float, 2 * kTaps>, kChannels> history_{};
    size_t historyAt_ = 0;
    // The gain each frame needs (ceiling / peak, at most 1), its minimum over the look-ahead after
    // the release, and their rings.
    std::array<float, kLookaheadFrames> needed_{};
    std::array<float, kLookaheadFrames> held_{};
    size_t gainAt_ = 0;
    size_t framesSinceCut_ = kLookaheadFrames;   // frames since a needed gain below 1 came in
    double heldSum_ = double(kLookaheadFrames);  // running sum of held_, for the smoothing average
    float released_ = 1.0f;
    // The signal waiting to come out.
    std::array<float, kLatencyFrames * kChannels> delay_{};
    size_t delayAt_ = 0;
    size_t framesSinceSound_ = kLatencyFrames + 1;
    size_t framesSinceLoud_ = kTaps;  // frames since one came in over half the ceiling
};

}  // namespace engine
