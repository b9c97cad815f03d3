#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/music_track.h"
#include "engine/audio/sound_effect.h"
#include "tests/engine/audio/audio_test_signals.h"

namespace engine {
namespace {

using namespace audio_test;

SoundEffectDefinition OneLayer(Waveform w, float hz, float hzEnd, float seconds) {
    SoundEffectDefinition e;
    e.name = "test";
    SoundLayer layer;
    layer.tone.waveform = w;
    layer.tone.frequency = hz;
    layer.tone.frequencyEnd = hzEnd;
    layer.tone.duration = seconds;
    // Attack and release of 1 ms around a full sustain keep the level flat nearly throughout, so
    // measurements see the tone and not its envelope.
    layer.tone.envelope = {0.001f, 0.0f, 1.0f, 0.001f};
    e.layers.push_back(layer);
    return e;
}

TEST(SoundSynthTest, EachPitchedVoiceSoundsAtItsFrequency) {
    for (Waveform w : {Waveform::Square, Waveform::Triangle, Waveform::Sine}) {
        for (float hz : {110.0f, 440.0f, 1760.0f}) {
            const ClipPtr clip = SynthesizeEffect(OneLayer(w, hz, hz, 0.5f));
            EXPECT_EQ(clip->Frames(), 22050u);
            // The window drops 10 ms at each end and leaves 0.48 s. One crossing more or less
            // there shifts the result by about 2.1 Hz, which just fits the 2.2 Hz allowed at 110
            // Hz.
            EXPECT_NEAR(CrossingsPerSecond(clip->Samples(), 441, 21609), hz, hz * 0.02)
                << WaveformName(w) << " " << hz;
        }
    }
}

TEST(SoundSynthTest, SweepGlidesFromStartToEndFrequency) {
    const ClipPtr up = SynthesizeEffect(OneLayer(Waveform::Sine, 300, 1200, 1.0f));
    const auto& s = up->Samples();
    // The glide is by equal ratios, 300 * 4^t. A window of 0.1 s is compared with the pitch at its
    // middle: about 321.5 Hz at t = 0.05, and about 1120 Hz at t = 0.95.
    EXPECT_NEAR(CrossingsPerSecond(s, 0, 4410), 300 * std::pow(4.0, 0.05), 25);
    EXPECT_NEAR(CrossingsPerSecond(s, 39690, 44100), 1200 * std::pow(4.0, -0.05), 60);
}

TEST(SoundSynthTest, NoiseIsBroadbandDeterministicAndLowpassSoftensIt) {
    SoundEffectDefinition bright = OneLayer(Waveform::Noise, 20000, 20000, 0.5f);
    const ClipPtr a = SynthesizeEffect(bright), b = SynthesizeEffect(bright);
    EXPECT_EQ(a->Samples(), b->Samples()) << "same definition, same samples";
    SoundEffectDefinition soft = bright;
    // Only the lowpass differs from the bright sound, so any loss of roughness comes from the
    // filter.
    soft.layers[0].tone.lowpass = 300;
    const ClipPtr c = SynthesizeEffect(soft);
    // Sample-to-sample change measures high-frequency content.
    auto roughness = [](const std::vector<float>& s) {
        double d = 0;
        for (size_t i = 1; i < s.size(); ++i) d += std::fabs(s[i] - s[i - 1]);
        return d / double(s.size());
    };
    EXPECT_GT(roughness(a->Samples()), 0.3);
    EXPECT_LT(roughness(c->Samples()), roughness(a->Samples()) / 10);
}

TEST(SoundSynthTest, EnvelopeShapesTheLevelAndLayersStartOnTime) {
    // At 441 Hz one cycle is exactly 100 samples, so the 200-sample window of peakAround spans two
    // cycles and reads the level wherever it starts.
    SoundEffectDefinition e = OneLayer(Waveform::Square, 441, 441, 0.4f);
    e.layers[0].tone.envelope = {0.1f, 0.1f, 0.5f, 0.1f};
    e.layers[0].tone.duty = 0.5f;
    SoundLayer late = e.layers[0];
    // The second layer begins at 1.0 s and lasts 0.4 s, which makes the clip 1.4 s long with
    // silence from 0.4 s to 1.0 s.
    late.start = 1.0f;
    e.layers.push_back(late);
    e.volume = 0.8f;
    const ClipPtr clip = SynthesizeEffect(e);
    EXPECT_NEAR(clip->LengthSeconds(), 1.4, 1e-4);
    auto peakAround = [&](double t) {
        float peak = 0;
        const size_t from = size_t(t * 44100);
        for (size_t i = from; i < from + 200; ++i) peak = std::max(peak, std::fabs(clip->Sample(i, 0)));
        return peak;
    };
    EXPECT_NEAR(peakAround(0.05), 0.8f * 0.5f, 0.05);   // half-way up the attack
    EXPECT_NEAR(peakAround(0.1), 0.8f, 0.05);           // full level
    EXPECT_NEAR(peakAround(0.25), 0.8f * 0.5f, 0.05);   // sustain
    EXPECT_LT(peakAround(0.3995), 0.01f);               // released
    EXPECT_LT(peakAround(0.6), 1e-6f);                  // the gap before the second layer
    EXPECT_NEAR(peakAround(1.1), 0.8f, 0.05);
}

// However sharp its envelope, a tone enters and leaves the mix on a ramp of a few milliseconds: its
// first and last samples are all but silent, wherever in a clip it starts.
TEST(SoundSynthTest, EveryToneStartsAndEndsWithoutAJump) {
    for (Waveform w : {Waveform::Square, Waveform::Triangle, Waveform::Sine, Waveform::Noise}) {
        for (float seconds : {0.006f, 0.05f, 0.5f}) {
            ToneParams tone;
            tone.waveform = w;
            tone.frequency = tone.frequencyEnd = w == Waveform::Noise ? 15000.0f : 1234.0f;
            tone.duration = seconds;
            tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};  // no attack, no release: the worst case
            std::vector<float> out(44100, 0.0f);
            const size_t start = 1000, frames = size_t(std::ceil(seconds * 44100));
            RenderTone(tone, out, start, false, 44100);
            float loudest = 0.0f;
            for (float v : out) loudest = std::max(loudest, std::fabs(v));
            ASSERT_GT(loudest, 0.5f) << WaveformName(w) << " " << seconds << ": the tone is there at all";
            EXPECT_LT(std::fabs(out[start]), 0.05f) << WaveformName(w) << " " << seconds;
            EXPECT_LT(std::fabs(out[start + frames - 1]), 0.05f) << WaveformName(w) << " " << seconds;
            // The ramp lasts a few milliseconds, no more: a tone of 50 ms is at its level by 5 ms.
            if (seconds >= 0.05f && w != Waveform::Noise) {
                float at5ms = 0.0f;
                for (size_t i = start + 220; i < start + 300; ++i) at5ms = std::max(at5ms, std::fabs(out[i]));
                EXPECT_GT(at5ms, 0.9f) << WaveformName(w);
            }
        }
    }
}

// A square that is high for less than half its period is centred all the same: no offset that the
// envelope would move in and out as a thump under every note.
TEST(SoundSynthTest, ANarrowSquareHasNoOffset) {
    for (float duty : {0.15f, 0.3f, 0.5f, 0.8f}) {
        SoundEffectDefinition e = OneLayer(Waveform::Square, 441, 441, 0.5f);
        e.layers[0].tone.duty = duty;
        e.volume = 0.4f;  // centred, a narrow square reaches further one way: keep it clear of the clamp
        const ClipPtr clip = SynthesizeEffect(e);
        double sum = 0.0;
        for (float v : clip->Samples()) sum += v;
        EXPECT_NEAR(sum / double(clip->Frames()), 0.0, 0.005) << "duty " << duty;
    }
}

TEST(SoundSynthTest, HighpassThinsTheFundamentalAndKeepsTheHarmonics) {
    auto render = [](float highpass) {
        SoundEffectDefinition bass = OneLayer(Waveform::Square, 110, 110, 0.5f);
        bass.layers[0].tone.highpass = highpass;
        bass.volume = 0.4f;  // a high-passed square overshoots its edges: keep it clear of the clamp
        const ClipPtr clip = SynthesizeEffect(bass);
        std::vector<float> stereo;
        for (float v : clip->Samples()) stereo.insert(stereo.end(), {v, v});
        return stereo;
    };
    const auto plain = render(0.0f), thin = render(400.0f);
    EXPECT_LT(ToneAmplitude(thin, 110), ToneAmplitude(plain, 110) / 3) << "the 110 Hz fundamental";
    EXPECT_GT(ToneAmplitude(thin, 990), ToneAmplitude(plain, 990) * 0.85) << "its ninth harmonic";
}

TEST(MusicTrackTest, NotesParse) {
    // Numbers follow 12 * (octave + 1) + semitone: F#3 is 48 + 6 = 54 and Bb2 is 36 + 10 = 46. A
    // rest has -1. The beats are powers of two or whole, so they can be compared exactly.
    struct Case {
        const char* token;
        int midi;
        float beats;
    } good[] = {{"A4/1", 69, 1}, {"C4/0.5", 60, 0.5f}, {"F#3/2", 54, 2}, {"Bb2/1", 46, 1}, {"r/4", -1, 4},
                {"C0/1", 12, 1}, {"B8/0.0625", 119, 0.0625f}};
    for (const Case& c : good) {
        MusicNote n;
        std::string error;
        ASSERT_TRUE(ParseNote(c.token, n, error)) << c.token << ": " << error;
        EXPECT_EQ(n.midi, c.midi) << c.token;
        EXPECT_EQ(n.beats, c.beats) << c.token;
    }
    // An octave is a single digit from 0 to 8, so both C9 and C#44 fail on it. A missing note name
    // gives the same message as a missing length.
    struct Bad {
        const char* token;
        const char* says;
    } bad[] = {{"H4/1", "unknown note name 'H'"}, {"C4", "expected NOTE/BEATS"}, {"C/1", "octave"},
               {"C9/1", "octave"}, {"C4/x", "not a number"}, {"C4/0", "out of range"}, {"C4/100", "out of range"},
               {"/1", "expected NOTE/BEATS"}, {"C#44/1", "octave"}};
    for (const Bad& b : bad) {
        MusicNote n;
        std::string error;
        EXPECT_FALSE(ParseNote(b.token, n, error)) << b.token;
        EXPECT_NE(error.find(b.says), std::string::npos) << b.token << ": " << error;
    }
    EXPECT_NEAR(MidiToFrequency(69), 440.0, 1e-9);
    EXPECT_NEAR(MidiToFrequency(81), 880.0, 1e-9);
}

MusicDefinition OneVoiceTune(bool loop) {
    MusicDefinition m;
    m.name = "tune";
    m.tempo = 120;
    m.loop = loop;
    MusicVoice v;
    v.waveform = Waveform::Sine;
    // The 0.4 s release runs on after a note's written length, into the rest or past the end of
    // the track. The tests below rely on that tail.
    v.envelope = {0.01f, 0.0f, 1.0f, 0.4f};
    v.repeat = 2;
    for (const char* t : {"A4/1", "r/1", "E5/2"}) {
        MusicNote n;
        std::string e;
        ParseNote(t, n, e);
        v.notes.push_back(n);
    }
    m.voices.push_back(v);
    return m;
}

TEST(MusicTrackTest, TrackLengthFollowsTempoAndRepeatAndNotesSoundWhereWritten) {
    const MusicDefinition m = OneVoiceTune(false);
    EXPECT_DOUBLE_EQ(MusicLengthSeconds(m), 4.0);  // 4 beats twice at 120 bpm
    const ClipPtr clip = RenderMusic(m);
    EXPECT_NEAR(clip->LengthSeconds(), 4.0, 1e-4);
    // A beat is 0.5 s or 22050 samples. Each window stays within its note: E5 starts after two
    // beats at 44100, and the repeat after four at 88200.
    EXPECT_NEAR(CrossingsPerSecond(clip->Samples(), 441, 17640), 440, 12);      // first beat: A4
    EXPECT_NEAR(CrossingsPerSecond(clip->Samples(), 44100, 61740), 659.3, 15);  // beats 3-4: E5
    EXPECT_NEAR(CrossingsPerSecond(clip->Samples(), 88200 + 441, 88200 + 17640), 440, 12)
        << "the repeat starts again with A4";
    float restPeak = 0;
    // A4 ends at sample 22050 and its release takes 17640 more, up to 39690. The window lies
    // between that and E5 at 44100.
    for (size_t i = 40000; i < 44000; ++i) restPeak = std::max(restPeak, std::fabs(clip->Sample(i, 0)));
    EXPECT_LT(restPeak, 1e-6f) << "the rest is silent once the release has ended";
}

// A voice placed off centre makes the track stereo: the far channel has less of it, the near one all,
// and nothing is turned over, so the two channels sum to mono without losing the voice.
TEST(MusicTrackTest, APannedVoiceMakesAStereoTrackThatSumsToMono) {
    MusicDefinition m = OneVoiceTune(false);
    EXPECT_EQ(RenderMusic(m)->Channels(), 1) << "every voice in the centre: mono";
    MusicVoice high = m.voices[0];
    for (auto& n : high.notes)
        if (n.midi >= 0) n.midi += 12;
    high.pan = 0.6f;
    m.voices[0].pan = -0.2f;
    m.voices.push_back(high);
    const ClipPtr clip = RenderMusic(m);
    ASSERT_EQ(clip->Channels(), 2);
    const std::vector<float>& lr = clip->Samples();
    std::vector<float> right(lr.begin() + 1, lr.end());
    right.push_back(0.0f);
    const std::vector<float> firstBeat(lr.begin() + 2 * 441, lr.begin() + 2 * 17640);
    const std::vector<float> firstBeatRight(right.begin() + 2 * 441, right.begin() + 2 * 17640);
    const double lowLeft = ToneAmplitude(firstBeat, 440), lowRight = ToneAmplitude(firstBeatRight, 440);
    const double highLeft = ToneAmplitude(firstBeat, 880), highRight = ToneAmplitude(firstBeatRight, 880);
    EXPECT_NEAR(highLeft / highRight, 0.4, 0.02);
    EXPECT_NEAR(lowRight / lowLeft, 0.8, 0.02);
    double sum = 0.0, product = 0.0;
    for (size_t i = 0; i + 1 < lr.size(); i += 2) {
        sum += double(lr[i]) * lr[i] + double(lr[i + 1]) * lr[i + 1];
        product += double(lr[i]) * lr[i + 1];
    }
    EXPECT_GT(product / (sum / 2), 0.5) << "the channels agree far more than they differ";
}

TEST(MusicTrackTest, LoopingTrackRingsItsLastNoteIntoItsStart) {
    const ClipPtr once = RenderMusic(OneVoiceTune(false));
    const ClipPtr looping = RenderMusic(OneVoiceTune(true));
    // The last note is released at the very end; looping carries that tail over the loop point.
    const size_t justAfterStart = 200;
    EXPECT_NE(once->Sample(justAfterStart, 0), looping->Sample(justAfterStart, 0));
    EXPECT_EQ(once->Sample(44100, 0), looping->Sample(44100, 0)) << "elsewhere the tracks agree";
}

}  // namespace
}  // namespace engine
