// The mix's last stage: whatever piles up, the output's true peak (between the samples too) stays
// under −1 dBTP, and a mix that was under the ceiling already comes out unchanged, only later.
#include "engine/audio/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/audio/audio_test_signals.h"

namespace engine {
namespace {

using audio_test::kPi;

// True peak of one channel of interleaved stereo, by 8× band-limited interpolation over 48 taps:
// finer and longer than the limiter's own estimate, so it checks that estimate too.
double TruePeak(const std::vector<float>& stereo, int channel) {
    constexpr int kPhases = 8, kHalf = 24;
    double taps[kPhases][2 * kHalf];
    for (int p = 0; p < kPhases; ++p)
        for (int k = -kHalf + 1; k <= kHalf; ++k) {
            const double x = double(p) / kPhases - k;
            const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            taps[p][k + kHalf - 1] = sinc * (0.5 + 0.5 * std::cos(kPi * x / (kHalf + 1)));
        }
    const size_t n = stereo.size() / 2;
    double peak = 0.0;
    for (size_t i = kHalf; i + kHalf < n; ++i)
        for (int p = 0; p < kPhases; ++p) {
            double y = 0.0;
            for (int k = -kHalf + 1; k <= kHalf; ++k)
                y += stereo[2 * (i + k) + channel] * taps[p][k + kHalf - 1];
            peak = std::max(peak, std::fabs(y));
        }
    return peak;
}

std::vector<float> Signal(size_t frames, double (*wave)(double t)) {
    std::vector<float> s(2 * frames);
    for (size_t i = 0; i < frames; ++i) s[2 * i] = s[2 * i + 1] = float(wave(double(i) / 44100.0));
    return s;
}

std::vector<float> Limited(std::vector<float> s) {
    PeakLimiter limiter;
    // In blocks of an odd size, as a device pulls them.
    for (size_t at = 0; at < s.size() / 2; at += 333)
        limiter.Process(s.data() + 2 * at, std::min<size_t>(333, s.size() / 2 - at), 44100);
    return s;
}

TEST(PeakLimiter, LoudMixesComeOutUnderMinusOneDecibelTruePeak) {
    struct Case {
        const char* what;
        double (*wave)(double t);
    } cases[] = {
        {"two full sines", [](double t) { return 1.6 * std::sin(2 * kPi * 441 * t); }},
        // Samples at ±0.95 of a wave whose crests, between them, reach 1.34.
        {"a quarter-rate sine between its samples",
         [](double t) { return 1.34 * std::sin(2 * kPi * 11025 * t + kPi / 4); }},
        {"a sudden burst after silence",
         [](double t) {
             return t < 0.1 ? 0.0 : 3.0 * std::sin(2 * kPi * 180 * t) * std::sin(2 * kPi * 1300 * t);
         }},
        {"a square", [](double t) { return std::fmod(t * 300, 1.0) < 0.5 ? 1.2 : -1.2; }},
    };
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    for (const Case& c : cases) {
        const auto out = Limited(Signal(12000, c.wave));
        EXPECT_LE(TruePeak(out, 0), ceiling) << c.what;
        EXPECT_LE(TruePeak(out, 1), ceiling) << c.what;
        EXPECT_GT(TruePeak(out, 0), 0.7 * ceiling) << c.what << ": held just under, not squashed";
    }
}

TEST(PeakLimiter, AMixUnderTheCeilingPassesUnchangedOnlyLater) {
    const auto in = Signal(10000, [](double t) { return 0.5 * std::sin(2 * kPi * 700 * t); });
    const auto out = Limited(in);
    const size_t delay = 2 * PeakLimiter::kLatencyFrames;
    for (size_t i = 0; i < delay; ++i) EXPECT_EQ(out[i], 0.0f);
    for (size_t i = delay; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - delay]) << i;
}

TEST(PeakLimiter, AroundALoudMomentTheGainGoesDownAndComesBackSmoothly) {
    // A steady level with a loud moment in it: the output divided by the input is the gain, at
    // every frame.
    const auto in = Signal(44100, [](double t) { return t > 0.1 && t < 0.15 ? 1.8 : 0.3; });
    const auto out = Limited(in);
    const size_t delay = PeakLimiter::kLatencyFrames;
    double largestStep = 0.0, lowest = 1.0;
    for (size_t f = delay + 1; f < in.size() / 2; ++f) {
        const double gain = out[2 * f] / in[2 * (f - delay)];
        const double before = out[2 * (f - 1)] / in[2 * (f - 1 - delay)];
        largestStep = std::max(largestStep, std::fabs(gain - before));
        lowest = std::min(lowest, gain);
    }
    EXPECT_LT(largestStep, 0.02) << "no jump in the gain, down or up";
    // The step into the loud moment overshoots between samples, so the gain goes a little lower
    // than the ceiling over 1.8 alone would ask.
    const double ceiling = std::pow(10.0, PeakLimiter::kCeilingDecibels / 20.0);
    EXPECT_LE(lowest * 1.8, ceiling);
    EXPECT_GT(lowest * 1.8, 0.85 * ceiling);
    const size_t last = in.size() / 2 - 1;
    EXPECT_NEAR(out[2 * last] / in[2 * (last - delay)], 1.0, 0.01) << "back to full gain by the end";
}

}  // namespace
}  // namespace engine
