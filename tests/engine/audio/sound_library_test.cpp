/*
 * Follows sound definitions from JSON through SoundLibrary to the AudioClip that Get hands out,
 * rendered from voices and notes or converted from a WAV file. The fixture's tests write small
 * files into a temporary folder, load them, and check either the clips or the one-line error and
 * that a failed load leaves nothing behind. Loading comes first and already checks WAV files, so
 * those must be on disk before the JSON that names them is loaded. The last two tests load the
 * game's real sound folder instead and measure its clips: level, loop seam, and how their energy
 * is spread over frequency.
 */
#include "engine/audio/sound_library.h"
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "support/temp_dir.h"
#include "tests/engine/audio/audio_test_signals.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace audio_test;

class SoundLibraryTest : public ::testing::Test {
protected:
    testsupport::TempDir temp;
    // Initialised from temp, so it must stay declared after it.
    fs::path dir = temp.Path();
    SoundLibrary library;

    // Returns the full path, ready for LoadFile. Tests write the same name again and count on the
    // new text replacing the old.
    std::string Write(const std::string& name, const std::string& text) {
        temp.Write(name, text);
        return temp.File(name);
    }
};

// The tune has four beats, the rest "r/1" among them, so at tempo 120 it lasts 4 × 0.5 s = 2 s;
// the bar line takes no time.
constexpr const char* kGood = R"({
  "sounds": {
    "beep": { "volume": 0.5, "layers": [ { "voice": "sine", "frequency": 440, "duration": 0.25 } ] }
  },
  "music": {
    "tune": { "tempo": 120, "voices": [ { "voice": "triangle", "notes": "A4/1 | r/1 C5/2" } ] }
  }
})";

TEST_F(SoundLibraryTest, LoadsEffectsAndMusicAndMakesClipsOnFirstUse) {
    std::string error;
    ASSERT_TRUE(library.LoadFile(Write("a.json", kGood), error)) << error;
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"beep", "tune"}));
    const ClipPtr beep = library.Get("beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->Name(), "beep");
    EXPECT_NEAR(beep->LengthSeconds(), 0.25, 1e-4);
    // The pointers are compared, not the samples: a second Get must return the very same clip
    // object.
    EXPECT_EQ(library.Get("beep"), beep) << "made once and kept";
    const ClipPtr tune = library.Get("tune");
    ASSERT_TRUE(tune);
    EXPECT_NEAR(tune->LengthSeconds(), 2.0, 1e-4);
    // An unknown name gives a null pointer, so callers have to test what Get returns.
    EXPECT_EQ(library.Get("nothing"), nullptr);
}

TEST_F(SoundLibraryTest, ASecondLibraryFindsTheSameDefinitionRenderedButNeverAnotherOfTheSameName) {
    std::string error;
    ASSERT_TRUE(library.LoadText(kGood, "first", error)) << error;
    SoundLibrary again;
    // The text is the same but the source label differs, so the label must play no part in whether
    // a clip is shared.
    ASSERT_TRUE(again.LoadText(kGood, "second", error)) << error;
    EXPECT_EQ(again.Get("tune"), library.Get("tune")) << "the same music is rendered once a process";
    EXPECT_EQ(again.Get("beep"), library.Get("beep"));

    // The same names, defined otherwise: their own sounds.
    SoundLibrary other;
    // Length tells these from the first library's clips: "beep" lasts 0.5 s instead of 0.25 s, and
    // one beat at tempo 60 makes "tune" 1 s instead of 2 s.
    ASSERT_TRUE(other.LoadText(R"({"sounds": {"beep": {"layers": [{"voice": "sine", "frequency": 220, "duration": 0.5}]}},
                                   "music": {"tune": {"tempo": 60, "voices": [{"voice": "triangle", "notes": "A4/1"}]}}})",
                               "other", error))
        << error;
    ASSERT_TRUE(other.Get("beep") && other.Get("tune"));
    EXPECT_NE(other.Get("beep"), library.Get("beep"));
    EXPECT_NEAR(other.Get("beep")->LengthSeconds(), 0.5, 1e-4);
    EXPECT_NEAR(other.Get("tune")->LengthSeconds(), 1.0, 1e-4);
}

// Each bad file gives one message that names the file and the place.
TEST_F(SoundLibraryTest, BadDefinitionsSayWhatAndWhere) {
    struct Case {
        const char* what;
        const char* text;
        const char* says;
    } cases[] = {
        {"syntax", "{\n  \"sounds\": {\n    \"a\": { \"layers\": [ }\n  }\n}", ":3:24: syntax error"},
        {"empty file", "", ":1:1: syntax error"},
        {"unknown voice",
         R"({"sounds": {"jump": {"layers": [{"voice": "sine", "frequency": 300, "duration": 0.1},
             {"voice": "saw", "frequency": 300, "duration": 0.1}]}}})",
         ": sound 'jump', layer 2: unknown voice 'saw' (square, triangle, sine, noise)"},
        {"frequency out of range",
         R"({"sounds": {"jump": {"layers": [{"voice": "sine", "frequency": 5, "duration": 0.1}]}}})",
         ": sound 'jump', layer 1: frequency 5 out of range [20, 20000]"},
        {"duty out of range",
         R"({"sounds": {"jump": {"layers": [{"voice": "square", "duty": 1.5, "frequency": 300, "duration": 0.1}]}}})",
         ": sound 'jump', layer 1: duty 1.5 out of range [0.05, 0.95]"},
        {"volume out of range", R"({"sounds": {"jump": {"volume": 2, "layers": []}}})",
         ": sound 'jump': volume 2 out of range [0, 1]"},
        {"no layers", R"({"sounds": {"jump": {"layers": []}}})", ": sound 'jump': needs 'layers'"},
        {"missing duration", R"({"sounds": {"jump": {"layers": [{"voice": "sine", "frequency": 300}]}}})",
         ": sound 'jump', layer 1: missing 'duration'"},
        {"misspelt field",
         R"({"sounds": {"jump": {"layers": [{"voice": "sine", "frequncy": 300, "duration": 0.1}]}}})",
         ": sound 'jump', layer 1: unknown field 'frequncy'"},
        {"wrong type", R"({"sounds": {"jump": {"layers": [{"voice": "sine", "frequency": "high", "duration": 0.1}]}}})",
         ": sound 'jump', layer 1: 'frequency' must be a number"},
        {"envelope longer than the tone",
         R"({"sounds": {"jump": {"layers": [{"voice": "sine", "frequency": 300, "duration": 0.1, "attack": 0.08, "release": 0.05}]}}})",
         ": sound 'jump', layer 1: attack 0.08 + release 0.05 longer than duration 0.1"},
        {"bad note", R"({"music": {"menu": {"tempo": 90, "voices": [{"voice": "sine", "notes": "C4/1 | D4/1 H4/1"}]}}})",
         ": music 'menu', voice 1, note 3 'H4/1': unknown note name 'H'"},
        {"tempo out of range", R"({"music": {"menu": {"tempo": 1000, "voices": []}}})",
         ": music 'menu': tempo 1000 out of range [20, 400]"},
        {"unknown music voice", R"({"music": {"menu": {"tempo": 90, "voices": [{"voice": "organ", "notes": "C4/1"}]}}})",
         ": music 'menu', voice 1: unknown voice 'organ'"},
        {"repeat not whole",
         R"({"music": {"menu": {"tempo": 90, "voices": [{"voice": "sine", "repeat": 1.5, "notes": "C4/1"}]}}})",
         ": music 'menu', voice 1: 'repeat' must be a whole number"},
        {"unknown section", R"({"sound": {}})", ": top level: unknown field 'sound' (known: sounds, music)"},
        {"missing wav", R"({"sounds": {"door": {"wav": "door.wav"}}})", ": sound 'door': WAV file '"},
    };
    for (const Case& c : cases) {
        // A new library for each case, so the empty Names() below can only be the result of this
        // load.
        SoundLibrary fresh;
        std::string error;
        const std::string path = Write("bad.json", c.text);
        EXPECT_FALSE(fresh.LoadFile(path, error)) << c.what;
        // rfind with position 0 tries only the start of the string, so 0 means the message begins
        // with the path.
        EXPECT_EQ(error.rfind(path, 0), 0u) << c.what << ": message must start with the file: " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line: " << error;
        EXPECT_TRUE(fresh.Names().empty()) << c.what;
    }
}

TEST_F(SoundLibraryTest, ADirectoryLoadsWhollyOrNotAtAll) {
    Write("a.json", kGood);
    Write("b.json", R"({"sounds": {"click": {"layers": [{"voice": "square", "frequency": 2000, "duration": 0.02}]}}})");
    // Files that don't end in .json must be passed over; read as a definition, this one would be a
    // syntax error and fail the load.
    Write("notes.txt", "not a definition");
    std::string error;
    ASSERT_TRUE(library.LoadDirectory(dir.string(), error)) << error;
    // "click" from b.json stands before "tune" from a.json, so the names don't come grouped by
    // file.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"beep", "click", "tune"}));

    SoundLibrary other;
    // Clashes with the "beep" in a.json. The message is expected to blame c.json and point back to
    // a.json.
    Write("c.json", R"({"sounds": {"beep": {"layers": [{"voice": "sine", "frequency": 880, "duration": 0.1}]}}})");
    EXPECT_FALSE(other.LoadDirectory(dir.string(), error));
    EXPECT_NE(error.find("c.json: sound 'beep': defined twice (also in "), std::string::npos) << error;
    EXPECT_NE(error.find("a.json"), std::string::npos) << error;
    EXPECT_TRUE(other.Names().empty()) << "nothing half-loaded";

    // The same clash one file at a time: the library already holds "beep" from the directory,
    // refuses the file and keeps its three names.
    EXPECT_FALSE(library.LoadFile((dir / "c.json").string(), error));
    EXPECT_NE(error.find("'beep' is already defined in "), std::string::npos) << error;
    EXPECT_EQ(library.Names().size(), 3u);

    EXPECT_FALSE(library.LoadDirectory((dir / "missing").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

// A 16-bit PCM WAV at 22050 Hz, written byte by byte.
void WriteWav16(const fs::path& path, int rate, int channels, const std::vector<int16_t>& samples) {
    // Binary mode, or Windows would put an extra byte before each sample byte that happens to
    // equal a newline.
    std::ofstream out(path, std::ios::binary);
    // Writes the number's bytes as they lie in memory. WAV wants the low byte first, so this holds
    // on little-endian machines.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and length field: the 44-byte header less 8 is 36, plus
    // two bytes a sample.
    u32(36 + uint32_t(samples.size() * 2));
    out.write("WAVEfmt ", 8);
    // Length of the format fields that follow, 16 bytes; the 1 after it marks plain PCM.
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    // Bytes per second, then bytes per frame: mono at 22050 Hz gives 44100 and 2.
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(uint32_t(samples.size() * 2));
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
}

TEST_F(SoundLibraryTest, WavEntriesAreConvertedTo44100HzFloat) {
    std::vector<int16_t> pcm(22050);  // one second of 500 Hz at 22050 Hz
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(16000 * std::sin(2 * kPi * 500 * double(i) / 22050));
    WriteWav16(dir / "hum.wav", 22050, 1, pcm);
    std::string error;
    // The WAV is named without a folder and found beside the JSON file that names it.
    ASSERT_TRUE(library.LoadFile(Write("w.json", R"({"sounds": {"hum": {"wav": "hum.wav"}}})"), error)) << error;
    const ClipPtr clip = library.Get("hum");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "hum");
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_NEAR(clip->LengthSeconds(), 1.0, 0.01);
    // Measures from 0.1 s to 0.9 s of the converted clip, away from its ends. A 500 Hz tone has
    // about 400 rising crossings there, and 400 / 0.8 s gives 500 back.
    EXPECT_NEAR(CrossingsPerSecond(clip->Samples(), 4410, 39690), 500, 5);
    float peak = 0;
    for (float s : clip->Samples()) peak = std::max(peak, std::fabs(s));
    // Full scale for 16 bits is 32768, so the peak should be about 0.488; the margin allows for
    // what resampling does to the crests.
    EXPECT_NEAR(peak, 16000.0f / 32768.0f, 0.02f);
}

TEST_F(SoundLibraryTest, SavedWavReadsBackAsTheSameSound) {
    std::vector<float> lr;
    // The right channel has the opposite sign and half the slope, so swapped or merged channels
    // would fail the comparison.
    for (int i = 0; i < 1000; ++i) lr.insert(lr.end(), {float(i) / 1000.0f, -float(i) / 2000.0f});
    const AudioClip clip("ramp", 2, 44100, lr);
    std::string error;
    ASSERT_TRUE(SaveWav(clip, (dir / "ramp.wav").string(), error)) << error;
    const ClipPtr back = LoadWav((dir / "ramp.wav").string(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Name(), "ramp");
    EXPECT_EQ(back->Channels(), 2);
    ASSERT_EQ(back->Frames(), 1000u);
    // Every 97th frame, eleven in all. The tolerance of 1/16000 is about two steps of a 16-bit
    // sample (1/32768 each).
    for (size_t i = 0; i < 1000; i += 97) {
        EXPECT_NEAR(back->Sample(i, 0), clip.Sample(i, 0), 1.0 / 16000) << i;
        EXPECT_NEAR(back->Sample(i, 1), clip.Sample(i, 1), 1.0 / 16000) << i;
    }
    // Neither parent folder exists: SaveWav must fail and name the path, not create them.
    EXPECT_FALSE(SaveWav(clip, (dir / "no" / "such" / "folder.wav").string(), error));
    EXPECT_NE(error.find("folder.wav"), std::string::npos) << error;
}

// A file that is no WAV (damaged, or text put in its place) is refused when the definitions load,
// naming the sound and the file, instead of playing silence later.
TEST_F(SoundLibraryTest, FileThatIsNoWavIsRefusedWhenTheDefinitionsLoad) {
    // Begins with the right four letters, so looking at the "RIFF" tag alone would not be enough
    // to refuse it.
    Write("broken.wav", "RIFF garbage");
    Write("passwd.wav", "root:x:0:0:root:/root:/bin/bash\n");
    for (const char* file : {"broken.wav", "passwd.wav"}) {
        std::string error;
        SoundLibrary fresh;
        EXPECT_FALSE(fresh.LoadFile(Write("w.json", std::string(R"({"sounds": {"broken": {"wav": ")") + file + "\"}}}"), error));
        EXPECT_NE(error.find("sound 'broken'"), std::string::npos) << error;
        EXPECT_NE(error.find(std::string(file) + ": not a WAV file we can read"), std::string::npos) << error;
        EXPECT_FALSE(fresh.Contains("broken"));
    }
}

// The game's own sound set: every sound the art brief asks for, each one audible and short, the
// tunes long enough to loop calmly, and not one of them with a click at its start or end: at a
// voice's first and last samples the output moves by less than 0.05 of full scale.
TEST(GameSoundsTest, TheSoundSetIsCompleteAndEachSoundIsSane) {
    SoundLibrary library;
    std::string error;
    // A directory loads wholly or not at all, so one bad definition anywhere in the folder ends
    // the test here with its message.
    ASSERT_TRUE(library.LoadDirectory(std::string(NILO_DEFAULT_ASSET_DIR) + "/sounds", error)) << error;
    for (const char* name : {"jump", "land", "pick", "snowflake", "die_wind", "die_obstacle", "checkpoint", "finish",
                             "star", "button", "tornado", "slide", "slide_voice", "jump2", "land2", "die_puff"}) {
        const ClipPtr clip = library.Get(name);
        ASSERT_TRUE(clip) << name;
        float peak = 0;
        for (float s : clip->Samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << name << " is audible";
        // A peak that stays below 0.99 shows that the samples were not cut off at full scale.
        EXPECT_LT(peak, 0.99f) << name << " does not clip";
        EXPECT_LE(clip->LengthSeconds(), 1.6) << name;
        for (int c = 0; c < clip->Channels(); ++c) {
            EXPECT_LT(std::fabs(clip->Sample(0, c)), 0.05f) << name << " starts without a click";
            EXPECT_LT(std::fabs(clip->Sample(clip->Frames() - 1, c)), 0.05f) << name << " ends without a click";
        }
    }
    // The loops: long, never silent, and as smooth across the loop point as anywhere inside.
    for (const char* name : {"music_menu", "music_world1", "music_world2", "music_world3", "wind_ambient"}) {
        const ClipPtr clip = library.Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->LengthSeconds(), 15.0) << name;
        // Rms takes every other sample: the left channel of a stereo clip, or half the samples of
        // a mono one. Either is enough to judge loudness over the whole length.
        EXPECT_GT(Rms(clip->Samples()), 0.02) << name;
        for (int c = 0; c < clip->Channels(); ++c) {
            // The largest jump between neighbouring samples inside the clip is the yardstick for
            // the jump from its last sample back to its first. A clip with big steps of its own
            // would pass that easily, so the fixed limit of 0.05 applies as well.
            float largestStep = 0;
            for (size_t i = 1; i < clip->Frames(); ++i)
                largestStep = std::max(largestStep, std::fabs(clip->Sample(i, c) - clip->Sample(i - 1, c)));
            const float loopStep = std::fabs(clip->Sample(0, c) - clip->Sample(clip->Frames() - 1, c));
            EXPECT_LE(loopStep, largestStep) << name << " loops without a click";
            EXPECT_LT(loopStep, 0.05f) << name;
        }
    }
}

// A second-order filter (the audio cookbook's), to measure where a tune's energy lies.
struct Filter {
    // The coefficients are already divided by a0. z1 and z2 carry the filter's memory from one
    // sample to the next and start at zero, so a Filter serves one run over one signal.
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    static Filter Make(bool highPass, double hz) {
        // 0.7071 is the Q of a Butterworth filter: flat in the passband and 3 dB down at hz. The
        // formulas assume 44100 samples a second.
        const double w = 2 * kPi * hz / 44100, alpha = std::sin(w) / (2 * 0.7071), c = std::cos(w);
        const double a0 = 1 + alpha;
        // For the high-pass the three b values add up to 0, so a constant signal is blocked. For
        // the low-pass they add up to 2(1 - c), the same as the a values, so a constant passes
        // unchanged. b2 equals b0 in both.
        const double b1 = highPass ? -(1 + c) : 1 - c, b0 = highPass ? (1 + c) / 2 : (1 - c) / 2;
        // z1 and z2 are left out of the list and keep their default of 0.
        return {b0 / a0, b1 / a0, b0 / a0, -2 * c / a0, (1 - alpha) / a0};
    }
    double Run(double x) {
        // The output uses z1 as the previous sample left it. z1 must then be updated before z2,
        // because it needs the old z2. Samples have to come in order, with none left out.
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Share of a clip's energy (both channels summed) that passes the filters.
double ShareThrough(const AudioClip& clip, std::vector<Filter> filters) {
    // The filters came in by value, so every call starts with clean memory and the caller's copies
    // stay untouched.
    double all = 0, passed = 0;
    for (size_t f = 0; f < clip.Frames(); ++f) {
        // Reads channel 1, so the clip must be stereo. Parts that are opposite in the two channels
        // cancel and count neither in the total nor in the share.
        double x = clip.Sample(f, 0) + clip.Sample(f, 1);
        all += x * x;
        // The filters run in series, each fed the one before it: a high-pass followed by a
        // low-pass leaves the band between them.
        for (Filter& filter : filters) x = filter.Run(x);
        passed += x * x;
    }
    // A silent clip gives 0 / 0, which is NaN, and every bound checked against that fails.
    return passed / all;
}

// A phone's speaker plays little under 200 Hz: each world's tune carries its melody, its rhythm
// and (an octave up, by its harmonics) its bass between 200 Hz and 4 kHz. And each world keeps a
// sound of its own: the frozen dawn slower and brighter than the windy dusk, the storm faster.
TEST(GameSoundsTest, EachTuneLiesInThePhoneBandAndEachWorldSoundsItsOwn) {
    SoundLibrary library;
    std::string error;
    ASSERT_TRUE(library.LoadDirectory(std::string(NILO_DEFAULT_ASSET_DIR) + "/sounds", error)) << error;
    for (const char* name : {"music_menu", "music_world1", "music_world2", "music_world3"}) {
        const ClipPtr clip = library.Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Channels(), 2) << name << " has width";
        const double band = ShareThrough(*clip, {Filter::Make(true, 200), Filter::Make(false, 4000)});
        // The same low-pass twice falls off twice as steeply, 24 dB an octave instead of 12, so
        // notes somewhat above 150 Hz add little to this share. The band and low shares need not
        // add up to 1.
        const double low = ShareThrough(*clip, {Filter::Make(false, 150), Filter::Make(false, 150)});
        EXPECT_GT(band, 0.7) << name << ": its energy between 200 Hz and 4 kHz";
        EXPECT_LT(low, 0.1) << name << ": its energy under 150 Hz";
    }
    // The tempo is read from the definition file itself and not worked out from the rendered clip.
    std::ifstream in(std::string(NILO_DEFAULT_ASSET_DIR) + "/sounds/music.json");
    // The value is const, and looking up a missing key in a const JSON object is not allowed, so
    // every tune asked for below must be in music.json.
    const nlohmann::json music = nlohmann::json::parse(in)["music"];
    auto tempo = [&](const char* name) { return music[name]["tempo"].get<double>(); };
    EXPECT_LT(tempo("music_world2"), tempo("music_world1")) << "the frozen dawn is slower";
    EXPECT_GT(tempo("music_world3"), tempo("music_world1")) << "the storm is faster";
    const ClipPtr dusk = library.Get("music_world1"), dawn = library.Get("music_world2");
    // Brightness is the share of energy above 1 kHz, so overall loudness cancels out. The dawn
    // must beat the dusk by a fifth: if the dusk has 0.10, the dawn needs more than 0.12.
    const double duskBright = ShareThrough(*dusk, {Filter::Make(true, 1000)});
    const double dawnBright = ShareThrough(*dawn, {Filter::Make(true, 1000)});
    EXPECT_GT(dawnBright, duskBright * 1.2) << "the frozen dawn is brighter";
}

}  // namespace
}  // namespace engine
