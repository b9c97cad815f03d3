#include "engine/audio/loudness.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

constexpr double kPi = 3.141592653589793;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting at any sample rate: a high shelf of about +4 dB above 1.5 kHz
// (the head's effect) and a high-pass near 38 Hz.
Biquad Shelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate), vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416), a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate), a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double ToLufs(double power) { return -0.691 + 10.0 * std::log10(power); }

}  // namespace

double IntegratedLoudness(const float* samples, size_t frames, int channels, int sampleRate) {
    const double silence = -std::numeric_limits<double>::infinity();
    if (channels < 1 || channels > 2 || sampleRate <= 0) return silence;
    // Mean square of each 100 ms step, K-weighted and summed over the channels.
    const size_t step = size_t(sampleRate) / 10;
    std::vector<double> steps(frames / step, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad shelf = Shelf(sampleRate), highPass = HighPass(sampleRate);
        for (size_t f = 0; f < steps.size() * step; ++f) {
            const double y = highPass.Run(shelf.Run(samples[f * size_t(channels) + size_t(c)]));
            steps[f / step] += y * y / double(step);
        }
    }
    // Blocks of four steps (400 ms), one step apart.
    std::vector<double> blocks;
    for (size_t i = 3; i < steps.size(); ++i)
        blocks.push_back((steps[i - 3] + steps[i - 2] + steps[i - 1] + steps[i]) / 4.0);
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        size_t n = 0;
        for (double b : blocks)
            if (ToLufs(b) > gate) sum += b, ++n;
        return n ? sum / double(n) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return silence;
    const double relative = gatedMean(ToLufs(absolute) - 10.0);
    return relative > 0.0 ? ToLufs(relative) : silence;
}

}  // namespace engine
