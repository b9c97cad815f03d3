// Recording the mix (--audio-out): what is rendered is what the file holds, read back byte by byte.
#include "engine/audio/wav_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_playback.h"
#include "engine/audio/audio_system.h"
#include "support/temp_dir.h"
#include "tests/engine/audio/audio_test_signals.h"

namespace engine {
namespace {

// An unopenable file yields an empty vector, so tests assert the size before they index into the
// result.
std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Reads four little-endian bytes with no bounds check. The top byte is cast before its shift
// because a promoted int would push a set high bit into the sign.
uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
// Skips the 44-byte header, then takes two little-endian bytes per sample. Channels are
// interleaved, so frame f has its left sample at index 2f and its right at 2f + 1.
int16_t Sample(const std::vector<unsigned char>& b, size_t index) {
    return int16_t(b[44 + 2 * index] | b[45 + 2 * index] << 8);
}

class Recording : public ::testing::Test {
protected:
    std::string Path() const { return dir.File("mix.wav"); }
    // Declared before system so that it is destroyed after it: a recording still open at teardown
    // is completed while the directory object exists.
    testsupport::TempDir dir;
    AudioSystem system;
};

TEST_F(Recording, TheFileHoldsTheMixAsRenderedAndFadesOutItsLastBlock) {
    AudioPlayback tone(&system);
    tone.SetClip(audio_test::SineClip("tone", 441, 5.0, 0.5f));
    tone.Play();
    std::string error;
    ASSERT_TRUE(system.StartRecording(Path(), error)) << error;
    std::vector<float> mixed;
    for (int i = 0; i < 10; ++i) {
        // Each block holds 1000 interleaved stereo frames, so ten of them give 10000 frames, or
        // 20000 floats.
        auto block = system.Pull(1000);
        mixed.insert(mixed.end(), block.begin(), block.end());
    }
    RecordingStats stats;
    ASSERT_TRUE(system.StopRecording(stats, error)) << error;
    EXPECT_FALSE(system.Recording());

    const auto b = Bytes(Path());
    // A frame is two 16-bit channels, four bytes, which makes 44 + 40000 = 40044 bytes.
    ASSERT_EQ(b.size(), 44u + 10000 * 4);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    // The RIFF size leaves out the tag and the size field itself, hence 8 less than the file:
    // 40036.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(U32(b, 24), 44100u);
    EXPECT_EQ(U32(b, 40), 10000u * 4);
    EXPECT_EQ(stats.frames, 10000u);
    EXPECT_NEAR(stats.peak, 0.5f, 1e-3);
    EXPECT_EQ(stats.clipped, 0u);
    const size_t fadeFrom = 10000 - WavRecorder::kTailFrames;
    // Only frames before the faded tail can match the mix exactly. A step of 37 shares no factor
    // with the tone's 100-frame period, so the checks land on varied phases.
    for (size_t f = 0; f < fadeFrom; f += 37) {
        EXPECT_EQ(Sample(b, 2 * f), int16_t(std::lrint(mixed[2 * f] * 32767))) << f;
        EXPECT_EQ(Sample(b, 2 * f + 1), Sample(b, 2 * f));
    }
    // The held block fades to exact silence, never louder than the mix was.
    for (size_t f = fadeFrom; f < 10000; ++f) EXPECT_LE(std::abs(Sample(b, 2 * f)), std::abs(int(mixed[2 * f] * 32767)) + 1);
    EXPECT_EQ(Sample(b, 2 * 9999), 0);
}

// A headless run's mix follows the clock and nobody hears it, but --audio-out still records it.
TEST_F(Recording, TheClockDrivenMixIsRecordedToo) {
    AudioPlayback tone(&system);
    tone.SetClip(audio_test::SineClip("tone", 441, 5.0, 0.5f));
    tone.Play();
    std::string error;
    ASSERT_TRUE(system.StartRecording(Path(), error)) << error;
    // No Pull here: half a second of clock alone has to produce 0.5 * 44100 = 22050 recorded
    // frames.
    system.Advance(0.5);
    RecordingStats stats;
    ASSERT_TRUE(system.StopRecording(stats, error)) << error;
    EXPECT_EQ(stats.frames, 22050u);
    EXPECT_NEAR(stats.peak, 0.5f, 1e-3);
    EXPECT_NEAR(tone.Time(), 0.5, 1.0 / 44100);
}

// The mix's limiter keeps two full sines summed under full scale; a block past it (a mix without
// one) is still counted and written clamped.
TEST_F(Recording, ALoudMixIsHeldUnderFullScaleAndABlockPastItIsCountedAndWrittenClamped) {
    AudioPlayback a(&system), c(&system);
    a.SetClip(audio_test::SineClip("a", 441, 1.0, 0.8f));
    c.SetClip(audio_test::SineClip("c", 441, 1.0, 0.8f));
    a.Play();
    c.Play();
    std::string error;
    ASSERT_TRUE(system.StartRecording(Path(), error)) << error;
    system.Pull(8000);
    RecordingStats stats;
    ASSERT_TRUE(system.StopRecording(stats, error)) << error;
    // Both tones have the same pitch and start together, so unlimited they would add up to 1.6.
    EXPECT_LT(stats.peak, 0.9f);
    EXPECT_GT(stats.peak, 0.8f) << "limited to just under the ceiling, not far below";
    EXPECT_EQ(stats.clipped, 0u);

    auto recorder = WavRecorder::Open(Path(), error);
    ASSERT_TRUE(recorder) << error;
    std::vector<float> loud(2 * 4000);
    // Dividing i by 2 as an integer gives both channels of a frame the same value. The sine peaks
    // at 1.6 and repeats about every 100 frames.
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = 1.6f * float(std::sin(double(i / 2) * 0.0628));
    recorder->Write(loud.data(), 4000);
    ASSERT_TRUE(recorder->Close(error)) << error;
    // The peak is the level before clamping, so it reads 1.6 although the file stops at full
    // scale.
    EXPECT_NEAR(recorder->Stats().peak, 1.6f, 1e-3);
    EXPECT_GT(recorder->Stats().clipped, 1000u);
    const auto b = Bytes(Path());
    int16_t loudest = 0;
    for (size_t i = 0; i < (b.size() - 44) / 2; ++i) loudest = std::max<int16_t>(loudest, Sample(b, i));
    EXPECT_EQ(loudest, 32767);
}

TEST_F(Recording, AFileThatCannotBeMadeIsNamedAndNothingIsRecorded) {
    std::string error;
    const std::string path = dir.File("missing/mix.wav");
    EXPECT_FALSE(system.StartRecording(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(system.Recording());
    RecordingStats stats;
    // With no recording running, stopping reports failure.
    EXPECT_FALSE(system.StopRecording(stats, error));
}

TEST_F(Recording, ARecordingStillRunningIsCompletedWhenTheSystemGoes) {
    {
        AudioSystem own;
        std::string error;
        ASSERT_TRUE(own.StartRecording(Path(), error)) << error;
        // Nothing calls StopRecording; leaving this scope destroys the system, which must write
        // the held tail and the final sizes.
        own.Pull(3000);
    }
    const auto b = Bytes(Path());
    ASSERT_EQ(b.size(), 44u + 3000 * 4);
    EXPECT_EQ(U32(b, 40), 3000u * 4);
}

}  // namespace
}  // namespace engine
