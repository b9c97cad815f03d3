#pragma once
// How loud a stretch of sound is as a listener judges it: integrated loudness after EBU R128
// (ITU-R BS.1770: K-weighting, 400 ms blocks overlapping by 75 %, the absolute gate at −70 LUFS
// and the relative one 10 LU under the blocks' mean), in LUFS. For tuning the sound set and for
// tests that hold a level's mix to its loudness.
#include <cstddef>

namespace engine {

// `frames` frames of `channels` interleaved channels (1 or 2) at `sampleRate`. A mono signal is
// measured as one channel; −70 or below (or too short for a block) answers −inf.
double IntegratedLoudness(const float* samples, size_t frames, int channels, int sampleRate);

}  // namespace engine
