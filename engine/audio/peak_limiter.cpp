#include "engine/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kPi = 3.141592653589793;
}

PeakLimiter::PeakLimiter() {
    // Windowed-sinc interpolation at a quarter, a half and three quarters of the way from the
    // frame at the detector to the next one; tap i weighs the sample i − (kDetectorFrames − 1)
    // frames from it.
    for (size_t p = 0; p + 1 < kPhases; ++p) {
        const double frac = double(p + 1) / kPhases;
        double sum = 0.0;
        for (size_t i = 0; i < kTaps; ++i) {
            const double x = frac - (double(i) - double(kDetectorFrames - 1));
            const double sinc = std::fabs(x) < 1e-9 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            const double window = 0.5 + 0.5 * std::cos(kPi * x / double(kDetectorFrames));
            phaseTaps_[p][i] = float(sinc * window);
            sum += sinc * window;
        }
        for (float& t : phaseTaps_[p]) t = float(t / sum);  // a constant passes unchanged
    }
    Reset();
}

void PeakLimiter::Reset() {
    for (auto& h : history_) h.fill(0.0f);
    historyAt_ = 0;
    needed_.fill(1.0f);
    held_.fill(1.0f);
    gainAt_ = 0;
    framesSinceCut_ = kLookaheadFrames;
    heldSum_ = double(kLookaheadFrames);
    released_ = 1.0f;
    delay_.fill(0.0f);
    delayAt_ = 0;
    framesSinceSound_ = kLatencyFrames + 1;
    framesSinceLoud_ = kTaps;
}

float PeakLimiter::TruePeakAtDetector() const {
    float peak = 0.0f;
    for (const auto& h : history_) {
        const float* at = h.data() + historyAt_;
        peak = std::max(peak, std::fabs(at[kDetectorFrames - 1]));
        for (const auto& taps : phaseTaps_) {
            float y = 0.0f;
            for (size_t i = 0; i < kTaps; ++i) y += taps[i] * at[i];
            peak = std::max(peak, std::fabs(y));
        }
    }
    return peak;
}

void PeakLimiter::Process(float* io, size_t frames, int sampleRate) {
    const float ceiling = float(std::pow(10.0, kCeilingDecibels / 20.0));
    const float release = float(std::exp(-1.0 / (kReleaseSeconds * sampleRate)));
    for (size_t f = 0; f < frames; ++f) {
        float* frame = io + f * kChannels;
        bool silent = true, loud = false;
        for (int c = 0; c < kChannels; ++c) {
            history_[c][historyAt_] = history_[c][historyAt_ + kTaps] = frame[c];
            silent = silent && frame[c] == 0.0f;
            loud = loud || std::fabs(frame[c]) > 0.5f * ceiling;
        }
        if (++historyAt_ == kTaps) historyAt_ = 0;
        framesSinceSound_ = silent ? framesSinceSound_ + 1 : 0;
        // Between samples a waveform rises at most a few dB over them: while every sample the
        // estimator sees is well under the ceiling there is nothing to estimate.
        framesSinceLoud_ = loud ? 0 : framesSinceLoud_ + 1;
        float needed = 1.0f;
        if (framesSinceLoud_ < kTaps) {
            const float peak = TruePeakAtDetector();
            if (peak > ceiling) needed = ceiling / peak;
        }
        needed_[gainAt_] = needed;
        framesSinceCut_ = needed < 1.0f ? 0 : framesSinceCut_ + 1;
        // The lowest need over the look-ahead, so the gain is down before the peak arrives ...
        float lowest = 1.0f;
        if (framesSinceCut_ < kLookaheadFrames)
            for (float n : needed_) lowest = std::min(lowest, n);
        // ... rising again slowly ...
        released_ = std::min(lowest, 1.0f - (1.0f - released_) * release);
        heldSum_ += double(released_) - double(held_[gainAt_]);
        held_[gainAt_] = released_;
        if (++gainAt_ == kLookaheadFrames) gainAt_ = 0;
        if (gainAt_ == 0) {
            heldSum_ = 0.0;  // the running sum is made afresh once a round, so it cannot drift
            for (float h : held_) heldSum_ += h;
        }
        // ... and averaged over the look-ahead, which turns the steps into ramps that still reach
        // the lowest need by the time its frame comes out.
        const float gain = float(heldSum_ / double(kLookaheadFrames));

        float* delayed = delay_.data() + delayAt_ * kChannels;
        for (int c = 0; c < kChannels; ++c) {
            const float out = delayed[c] * gain;
            delayed[c] = frame[c];
            frame[c] = out;
        }
        if (++delayAt_ == kLatencyFrames) delayAt_ = 0;
    }
}

}  // namespace engine
