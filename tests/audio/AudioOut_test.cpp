// --audio-out through the real command line: the first level played by the autoplayer, written as
// a 16-bit stereo WAV file and read back byte by byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/loudness.h"
#include "engine/storage/preferences_store.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

// Starts the game as a separate process with its sound recorded to a WAV file in a temporary
// folder, then reads that file back and judges its header, length and loudness. The switches reach
// the game through preferences written to the same folder before it starts. ReadWav reports a file
// it cannot accept through ok instead of failing the test, so ok has to be checked before the
// samples mean anything.
struct Wav {
    bool ok = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0, riffSize = 0, fileSize = 0;
    std::vector<int16_t> samples;
};

// Puts little-endian bytes together: 44 AC 00 00 gives 0x44 + 0xAC * 256 = 68 + 44032 = 44100. The
// top byte is cast first because shifting 128 or more by 24 does not fit a signed int.
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
// The low byte comes first: 10 00 gives 16.
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Accepts just the plain layout with the data chunk at byte 36 and the samples from byte 44; a
// file with other chunks in between comes back with ok false.
Wav ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty vector.
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    // The size is tested first, so the comparisons and the header reads below stay inside the
    // buffer; memcmp gives non-zero when the bytes differ.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVEfmt ", 8) ||
        std::memcmp(b.data() + 36, "data", 4))
        return w;
    w.fileSize = uint32_t(b.size());
    w.riffSize = U32(&b[4]);
    w.format = U16(&b[20]);
    w.channels = U16(&b[22]);
    w.rate = U32(&b[24]);
    w.bits = U16(&b[34]);
    const uint32_t data = U32(&b[40]);
    // The stated data length must match the file to the byte, which also bounds the copy below. On
    // a mismatch the header fields are filled in but ok stays false.
    if (44 + size_t(data) != b.size()) return w;
    w.samples.resize(data / 2);
    std::memcpy(w.samples.data(), &b[44], data);
    w.ok = true;
    return w;
}

struct RecordedRun {
    testsupport::CommandResult result;
    Wav wav;
};

RecordedRun PlayFirstLevel(const testsupport::TempDir& dir) {
    const std::string wav = dir.File("level1.wav");
    RecordedRun run;
    // Standard error is joined in, so a test can search the messages and the result line in one
    // text.
    run.result = testsupport::RunCommand(std::string(NILO_EXE) + " --headless --scene 'Level 1' --autoplay --data-dir " +
                                         dir.Path() + " --audio-out " + wav + " 2>&1");
    run.wav = ReadWav(wav);
    return run;
}

int Peak(const Wav& w) {
    int peak = 0;
    // Widened to int before abs: the lowest sample, -32768, has no positive counterpart in 16
    // bits.
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

double Lufs(const Wav& w) {
    std::vector<float> f(w.samples.size());
    for (size_t i = 0; i < f.size(); ++i) f[i] = float(w.samples[i]) / 32768.0f;
    return engine::IntegratedLoudness(f.data(), f.size() / 2, 2, int(w.rate));
}

// Pearson correlation of the two channels: 1 is mono, 0 unrelated, below 0 cancels in a mono sum.
double Correlation(const Wav& w) {
    double l = 0, r = 0, ll = 0, rr = 0, lr = 0;
    const double n = double(w.samples.size() / 2);
    for (size_t i = 0; i + 1 < w.samples.size(); i += 2) {
        const double a = w.samples[i], b = w.samples[i + 1];
        l += a, r += b, ll += a * a, rr += b * b, lr += a * b;
    }
    return (lr - l * r / n) / std::sqrt((ll - l * l / n) * (rr - r * r / n));
}

TEST(AudioOut, TheFirstLevelIsHeardAsAStereoWavAsLongAsTheRun) {
    const testsupport::TempDir dir;
    const RecordedRun run = PlayFirstLevel(dir);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    ASSERT_NE(run.result.LastLine().find("\"outcome\":\"finished\""), std::string::npos) << run.result.output;
    ASSERT_TRUE(run.wav.ok);
    EXPECT_EQ(run.wav.format, 1);
    EXPECT_EQ(run.wav.channels, 2);
    EXPECT_EQ(run.wav.rate, 44100u);
    EXPECT_EQ(run.wav.bits, 16);
    EXPECT_EQ(run.wav.riffSize, run.wav.fileSize - 8);
    // The run's game seconds, to the frame.
    const double seconds = double(run.wav.samples.size()) / 2 / 44100;
    const std::string line = run.result.LastLine();
    const double game = std::atof(line.substr(line.find("\"game_seconds\":") + 15).c_str());
    EXPECT_NEAR(seconds, game, 1.0 / 60);
    // Loud enough for a phone's speaker, about −16 LUFS over the level, and never past −1 dBFS;
    // stereo (effects where they happen, music with width) that sums to mono without cancelling;
    // and a file that ends in silence rather than a click.
    EXPECT_NEAR(Lufs(run.wav), -16.0, 3.0);
    EXPECT_LT(Peak(run.wav), int(32767 * std::pow(10.0, -1.0 / 20.0)));
    EXPECT_LT(Correlation(run.wav), 0.999) << "the two channels differ";
    EXPECT_GT(Correlation(run.wav), 0.7) << "and agree far more than they differ";
    EXPECT_EQ(run.wav.samples.back(), 0);
    EXPECT_NE(run.result.output.find(", 0 samples clipped"), std::string::npos) << run.result.output;
}

TEST(AudioOut, TheTwoSwitchesDecideWhatIsRecorded) {
    struct Case {
        int music, sfx;
        bool silent;
    };
    for (const Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", sfx " << c.sfx);
        const testsupport::TempDir dir;
        {
            // The block ends the store's life before the game is started on the same folder.
            engine::PreferencesStore prefs(dir.Path());
            prefs.SetInt("AUDIO_STATE_MUSIC", c.music);
            prefs.SetInt("AUDIO_STATE_SFX", c.sfx);
        }
        const RecordedRun run = PlayFirstLevel(dir);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
        ASSERT_TRUE(run.wav.ok);
        // The peak is zero only if all samples are, so one stray non-zero sample fails the silent
        // case, and the other two cases show that each group is recorded on its own.
        EXPECT_EQ(Peak(run.wav) == 0, c.silent);
    }
}

// The scenes outside the levels bring the music themselves, so a menu opened before any level (or
// on its own) plays it at the level the music switch gives, and not at all with the switch off.
TEST(AudioOut, EveryMenuPlaysItsMusicAtTheStoredSwitch) {
    for (const char* scene : {"FirstScene", "Main Menu", "Level Load Menu", "Intro7.1"}) {
        for (const int music : {1, 0}) {
            SCOPED_TRACE(testing::Message() << scene << ", music " << music);
            const testsupport::TempDir dir;
            // A temporary store, gone at the end of this statement and so before the game reads
            // the folder.
            engine::PreferencesStore(dir.Path()).SetInt("AUDIO_STATE_MUSIC", music);
            const std::string wav = dir.File("menu.wav");
            const auto result = testsupport::RunCommand(std::string(NILO_EXE) + " --headless --scene '" + scene +
                                                        "' --seconds 1.5 --data-dir " + dir.Path() + " --audio-out " +
                                                        wav + " 2>&1");
            ASSERT_EQ(result.exitCode, 0) << result.output;
            const Wav recorded = ReadWav(wav);
            ASSERT_TRUE(recorded.ok);
            if (music) {
                // Heard, and held at the music's level: well under the effects' loudness.
                EXPECT_GT(Peak(recorded), 32767 / 100);
                // Together with the check above this asks for a peak between 328 and 5460, so both
                // a nearly silent menu and one played at full level fail.
                EXPECT_LT(Peak(recorded), 32767 / 6);
            } else {
                EXPECT_EQ(Peak(recorded), 0);
            }
        }
    }
}

TEST(AudioOut, AFileThatCannotBeWrittenStopsTheRunWithOneLineNamingIt) {
    const testsupport::TempDir dir;
    // The parent folder does not exist, so opening the file fails whatever rights the test runs
    // with.
    const std::string path = dir.File("no-such-folder/out.wav");
    const auto result = testsupport::RunCommand(std::string(NILO_EXE) + " --headless --scene 'Level 1' --frames 5 --data-dir " +
                                                dir.Path() + " --audio-out " + path + " 2>&1");
    EXPECT_NE(result.exitCode, 0);
    // Searched for within the output, not compared whole, so a reason after "cannot write" or
    // other lines around it are allowed.
    EXPECT_NE(result.output.find("nilo: --audio-out: " + path + ": cannot write"), std::string::npos) << result.output;
}

}  // namespace
