#include "engine/audio/audio_playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/peak_limiter.h"
#include "tests/engine/audio/audio_test_signals.h"

namespace engine {
namespace {

using namespace audio_test;

// Renders the null backend block by block, as the headless engine does.
class PlaybackTest : public ::testing::Test {
protected:
    // Must stay ahead of the two group pointers: members are initialised in order of declaration,
    // and both are looked up in this system's mixer.
    AudioSystem system;  // starts on the null backend
    MixerGroup* music = system.Mixer().FindGroup("Music");
    MixerGroup* sfx = system.Mixer().FindGroup("SFX");

    // 4410 frames are 0.1 s at 44100 Hz, which holds whole cycles of tones such as 440 or 1200 Hz.
    std::vector<float> Block(size_t frames = 4410) { return system.Pull(frames); }

    // Frames rendered, in blocks of 64, until `playback` stops playing (capped at 10 s).
    size_t FramesUntilStopped(const AudioPlayback& playback) {
        size_t frames = 0;
        // Playing is tested between blocks, so the count is rounded up to a multiple of 64.
        // Callers allow for that one block in their tolerances.
        while (playback.IsPlaying() && frames < 441000) {
            system.Pull(64);
            frames += 64;
        }
        return frames;
    }
};

TEST_F(PlaybackTest, OneShotLayersOverThePlayingClipAndBothAreHeard) {
    AudioPlayback source(&system);
    source.SetClip(SineClip("music", 440, 2.0, 0.4f));
    source.SetGroup(music);
    source.Play();
    Block();
    source.PlayOneShot(SineClip("pick", 1200, 0.5, 0.4f));

    EXPECT_TRUE(source.IsPlaying()) << "a one-shot never stops the clip";
    EXPECT_EQ(source.PlayingOneShots(), 1u);
    auto voices = system.ActiveVoices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_TRUE(voices[1].oneShot);

    const auto block = Block();
    EXPECT_NEAR(ToneAmplitude(block, 440), 0.4, 0.04);
    EXPECT_NEAR(ToneAmplitude(block, 1200), 0.4, 0.04);

    source.PlayOneShot(SineClip("pick", 1200, 0.5));
    EXPECT_EQ(source.PlayingOneShots(), 2u) << "a second one-shot does not cut the first";
}

TEST_F(PlaybackTest, PlayRestartsTheClipButKeepsOneShotsAndStopSilencesAll) {
    AudioPlayback source(&system);
    source.SetClip(SineClip("music", 440, 2.0));
    source.Play();
    source.PlayOneShot(SineClip("pick", 1200, 1.0));
    Block(22050);
    EXPECT_NEAR(source.Time(), 0.5, 0.01);

    source.Play();
    EXPECT_EQ(source.Time(), 0.0);
    EXPECT_EQ(source.PlayingOneShots(), 1u);
    EXPECT_EQ(system.ActiveVoiceCount(), 2u);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlayingOneShots(), 0u);
    Block(256);  // what was sounding fades out over a few milliseconds
    EXPECT_TRUE(AllZero(Block()));
}

TEST_F(PlaybackTest, PitchIsPlaybackRate) {
    const ClipPtr clip = SineClip("tone", 500, 0.5);
    struct Case {
        float pitch;
        double seconds;
        double hz;
    } cases[] = {{1.0f, 0.5, 500}, {2.0f, 0.25, 1000}, {0.5f, 1.0, 250}};
    for (const Case& c : cases) {
        // A fresh source for each case ends the previous one's voices at the close of the loop
        // body, so they cannot be heard in the next measurement.
        AudioPlayback source(&system);
        source.SetClip(clip);
        source.SetPitch(c.pitch);
        source.Play();
        const auto first = Block(2205);
        EXPECT_NEAR(ToneAmplitude(first, c.hz), 0.5, 0.05) << "pitch " << c.pitch;
        // The 2205 frames already measured belong to the running time. At pitch 2 the 0.5 s clip
        // lasts 0.25 s and its 500 Hz tone is heard at 1000.
        const size_t frames = 2205 + FramesUntilStopped(source);
        EXPECT_NEAR(double(frames) / 44100.0, c.seconds, 64.0 / 44100.0) << "pitch " << c.pitch;
    }
}

TEST_F(PlaybackTest, GroupAtMinus80DecibelsIsSilentWhileOthersPlayOn) {
    AudioPlayback effects(&system), tune(&system);
    effects.SetClip(SineClip("wind", 300, 2.0));
    effects.SetGroup(sfx);
    tune.SetClip(SineClip("music", 700, 2.0));
    tune.SetGroup(music);
    effects.Play();
    tune.Play();
    ASSERT_TRUE(system.Mixer().SetFloat("sfxVol", -80.0f));
    Block();  // the change glides over one block

    const auto block = Block();
    EXPECT_LT(ToneAmplitude(block, 300), 1e-6);
    EXPECT_NEAR(ToneAmplitude(block, 700), 0.5, 0.05);
    EXPECT_TRUE(effects.IsPlaying()) << "a silent group still plays its sources on";

    ASSERT_TRUE(system.Mixer().SetFloat("musicVol", -80.0f));
    Block();
    Block(PeakLimiter::kLatencyFrames);  // the limiter's last held frames of the glide
    EXPECT_TRUE(AllZero(Block())) << "exact silence, not merely quiet";
}

TEST_F(PlaybackTest, MusicVolChangesLoudnessAsDecibelsSay) {
    AudioPlayback tune(&system);
    tune.SetClip(SineClip("music", 440, 1.0));
    tune.SetGroup(music);
    tune.SetLoop(true);
    tune.Play();
    Block();  // the limiter's latency starts the first block with a few frames of silence
    const double reference = Rms(Block());
    ASSERT_GT(reference, 0.3);

    struct Case {
        float musicDb;
        float masterDb;
    } cases[] = {{-6, 0}, {-18, 0}, {-40, 0}, {-6, -6}, {0, 0}};
    for (const Case& c : cases) {
        system.Mixer().SetFloat("musicVol", c.musicDb);
        system.Mixer().SetFloat("masterVol", c.masterDb);
        Block();
        const double rms = Rms(Block());
        const double expected = reference * std::pow(10.0, (c.musicDb + c.masterDb) / 20.0);
        EXPECT_NEAR(rms / expected, 1.0, 0.01) << "musicVol " << c.musicDb << " masterVol " << c.masterDb;
        float db = 0;
        system.Mixer().GetFloat("musicVol", db);
        EXPECT_EQ(db, c.musicDb);
    }
}

TEST_F(PlaybackTest, VolumeScalesTheSourceAndItsOneShots) {
    AudioPlayback source(&system);
    source.SetVolume(0.5f);
    // Three factors meet here: clip amplitude 1, source volume 0.5 and one-shot volume 0.5, giving
    // 0.25. The voice's gain covers only the two volumes and comes to the same number.
    source.PlayOneShot(SineClip("a", 440, 1.0, 1.0f), 0.5f);
    const auto block = Block();
    EXPECT_NEAR(ToneAmplitude(block, 440), 0.25, 0.02);
    EXPECT_NEAR(system.ActiveVoices().at(0).gain, 0.25f, 1e-6);
}

TEST_F(PlaybackTest, LoopsLoopAndEndWhenLoopIsSwitchedOff) {
    AudioPlayback source(&system);
    source.SetClip(SineClip("loop", 440, 0.1));
    source.SetLoop(true);
    source.Play();
    Block(44100);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_LT(source.Time(), 0.1);
    EXPECT_NEAR(ToneAmplitude(Block(), 440), 0.5, 0.05) << "still sounding after ten rounds";

    source.SetLoop(false);
    const size_t frames = FramesUntilStopped(source);
    EXPECT_LE(frames, size_t(0.1 * 44100) + 64) << "finishes the round it is in, then ends";
    Block(PeakLimiter::kLatencyFrames);
    EXPECT_TRUE(AllZero(Block()));
}

TEST_F(PlaybackTest, OneShotsNeverLoop) {
    AudioPlayback source(&system);
    // The loop flag is set before the one-shot starts, so the voice would repeat for the whole
    // second below if it picked the flag up.
    source.SetLoop(true);
    source.PlayOneShot(SineClip("pick", 440, 0.1));
    Block(44100);
    EXPECT_EQ(source.PlayingOneShots(), 0u);
}

TEST_F(PlaybackTest, GivingAnotherClipStopsTheOldOneSoTheNewOneCanStart) {
    // A music changer swaps clips and starts the new one only "if it is not playing": if the old
    // track went on sounding the new one would never start.
    const ClipPtr first = SineClip("first", 440, 2.0), second = SineClip("second", 900, 2.0);
    AudioPlayback source(&system);
    source.SetClip(first);
    source.SetLoop(true);
    source.Play();
    Block();
    source.SetClip(first);
    EXPECT_TRUE(source.IsPlaying()) << "the same clip again is no change";

    source.SetClip(second);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    const auto block = Block();
    EXPECT_LT(ToneAmplitude(block, 440), 0.03) << "only the old clip's few milliseconds of fade-out";
    EXPECT_NEAR(ToneAmplitude(block, 900), 0.5, 0.05);
}

TEST_F(PlaybackTest, ManyOneShotsStealOneShotsBeforeTheMusic) {
    AudioPlayback tune(&system), clicks(&system);
    tune.SetClip(SineClip("music", 440, 5.0));
    tune.Play();
    const ClipPtr click = SineClip("click", 2000, 1.0, 0.01f);
    // Nothing is rendered between these calls, so no voice ends by itself and room has to be made
    // by stealing. The music started first, so picking simply the oldest voice would cut it.
    for (int i = 0; i < 200; ++i) clicks.PlayOneShot(click);
    EXPECT_LE(system.ActiveVoiceCount(), 64u);
    EXPECT_TRUE(tune.IsPlaying());
}

TEST_F(PlaybackTest, WithoutASystemOrClipNothingSoundsAndNothingBreaks) {
    // A source made without a system accepts the calls but never gets a voice, so it is not
    // playing afterwards.
    AudioPlayback loose;
    loose.SetClip(SineClip("a", 440, 1.0));
    loose.Play();
    loose.PlayOneShot(SineClip("b", 440, 1.0));
    EXPECT_FALSE(loose.IsPlaying());

    AudioPlayback empty(&system);
    empty.Play();
    empty.PlayOneShot(nullptr);
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_EQ(system.ActiveVoiceCount(), 0u);

    auto outlived = std::make_unique<AudioSystem>();
    AudioPlayback orphan(outlived.get());
    orphan.SetClip(SineClip("a", 440, 1.0));
    orphan.Play();
    // The system goes first while its source lives on. The source must then report silence and
    // take further calls without reaching into the destroyed system.
    outlived.reset();
    EXPECT_FALSE(orphan.IsPlaying());
    orphan.Play();
    orphan.Stop();
}

TEST_F(PlaybackTest, StereoClipKeepsItsChannelsAndMonoFeedsBoth) {
    std::vector<float> lr(2 * 4410);
    for (size_t i = 0; i < 4410; ++i) lr[2 * i] = 0.4f, lr[2 * i + 1] = -0.2f;
    AudioPlayback source(&system);
    source.PlayOneShot(std::make_shared<AudioClip>("stereo", 2, 44100, lr));
    source.PlayOneShot(SineClip("mono", 440, 0.1, 0.4f));
    const auto block = Block(2000);
    // Frame 300 of the sounds comes out the limiter's latency later, at its full level.
    const size_t at = 2 * (300 + PeakLimiter::kLatencyFrames);
    const float sine = float(0.4 * std::sin(2 * kPi * 440 * 300 / 44100.0));
    EXPECT_NEAR(block[at], 0.4f + sine, 1e-4);
    EXPECT_NEAR(block[at + 1], -0.2f + sine, 1e-4);
}

// Panning is a gentle balance: the near channel keeps the sound's full level and the far one gives
// way, so a mono sum of a panned sound never cancels and a centred one is as loud as before.
TEST_F(PlaybackTest, PanMovesASoundBetweenTheChannelsAndOneShotsHaveTheirOwnPlace) {
    struct Case {
        float sourcePan;
        float shotPan;
        double left, right;
    } cases[] = {{0.0f, 0.0f, 0.4, 0.4}, {0.0f, 0.5f, 0.2, 0.4}, {0.0f, -0.25f, 0.4, 0.3},
                 {0.5f, 0.25f, 0.1, 0.4}, {-1.0f, -1.0f, 0.4, 0.0}};
    for (const Case& c : cases) {
        AudioSystem own;
        AudioPlayback source(&own);
        source.SetPan(c.sourcePan);
        source.PlayOneShot(SineClip("tone", 441, 0.5, 0.4f), 1.0f, c.shotPan);
        own.Pull(1024);
        const auto block = own.Pull(4410);
        std::vector<float> right(block.begin() + 1, block.end());
        right.push_back(0.0f);
        EXPECT_NEAR(ToneAmplitude(block, 441), c.left, 0.01) << c.sourcePan << " + " << c.shotPan;
        EXPECT_NEAR(ToneAmplitude(right, 441), c.right, 0.01) << c.sourcePan << " + " << c.shotPan;
    }
}

TEST_F(PlaybackTest, AdvanceFollowsTheClockWithoutDrift) {
    AudioPlayback source(&system);
    source.SetClip(SineClip("a", 440, 5.0));
    source.Play();
    // Each step is 735 frames, but the product of doubles may fall slightly short of that.
    // Dropping the fraction each time could lose up to 120 frames over the run, while the check
    // below allows one.
    for (int frame = 0; frame < 120; ++frame) system.Advance(1.0 / 60.0);
    EXPECT_NEAR(source.Time(), 2.0, 1.0 / 44100);
}

// Silence is not mixed, but it is not lost either: a voice held at exact silence leaves the mix
// as it would be without it, and still moves on, so it is heard from the right place once raised.
TEST_F(PlaybackTest, AVoiceHeldAtSilenceChangesNothingHeardAndStillMovesOn) {
    AudioSystem alone;
    AudioPlayback tuneAlone(&alone), tune(&system), effects(&system);
    for (AudioPlayback* t : {&tuneAlone, &tune}) {
        t->SetClip(SineClip("music", 440, 2.0, 0.4f));
        t->SetPitch(1.1f);
        t->Play();
    }
    ASSERT_TRUE(system.Mixer().SetFloat("sfxVol", -80.0f));
    effects.SetClip(SineClip("wind", 300, 2.0, 0.4f));
    effects.SetGroup(sfx);
    effects.Play();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Block(), alone.Pull(4410)) << "block " << i;
    EXPECT_DOUBLE_EQ(effects.Time(), 5 * 4410 / 44100.0);

    ASSERT_TRUE(system.Mixer().SetFloat("sfxVol", 0.0f));
    Block();  // the change glides over one block
    EXPECT_NEAR(ToneAmplitude(Block(), 300), 0.4, 0.04);
}

// A headless run mixes for nobody: the voices only move on. They must end, wrap and report their
// place exactly as when every block is heard.
TEST(UnheardMix, VoicesEndWrapAndStandWhereAHeardMixLeavesThem) {
    AudioSystem heard, unheard;
    std::vector<std::unique_ptr<AudioPlayback>> sources;
    for (AudioSystem* system : {&heard, &unheard}) {
        auto loop = std::make_unique<AudioPlayback>(system);
        loop->SetClip(SineClip("loop", 220, 0.3));
        loop->SetLoop(true);
        loop->SetPitch(1.3f);
        loop->Play();
        auto tail = std::make_unique<AudioPlayback>(system);
        tail->SetClip(SineClip("tail", 330, 1.1));
        tail->Play();
        tail->PlayOneShot(SineClip("click", 880, 0.2), 0.5f);
        tail->SetPitch(0.7f);
        // At the clips' own rate the unheard mix takes many steps at once.
        auto hum = std::make_unique<AudioPlayback>(system);
        hum->SetClip(SineClip("hum", 110, 0.37));
        hum->SetLoop(true);
        hum->Play();
        auto knock = std::make_unique<AudioPlayback>(system);
        knock->SetClip(SineClip("knock", 660, 0.8));
        knock->Play();
        sources.push_back(std::move(loop));
        sources.push_back(std::move(tail));
        sources.push_back(std::move(hum));
        sources.push_back(std::move(knock));
    }
    for (int round = 0; round < 6; ++round) {
        // Half a second is a whole number of frames: the clock-driven mix cuts it into blocks of
        // 1024 and a remainder, which the heard mix pulls the same way.
        unheard.Advance(0.5);
        for (size_t left = 22050; left > 0; left -= std::min<size_t>(left, 1024)) heard.Pull(std::min<size_t>(left, 1024));
        const auto a = heard.ActiveVoices(), b = unheard.ActiveVoices();
        ASSERT_EQ(a.size(), b.size()) << "round " << round;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].clip, b[i].clip) << "round " << round;
            EXPECT_EQ(a[i].seconds, b[i].seconds) << a[i].clip << ", round " << round;
        }
    }
    EXPECT_EQ(heard.ActiveVoiceCount(), 2u) << "the loops play on; the clips and the one-shot ended";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using namespace audio_test;

// Largest step from one frame to the next in the left channel, counting the silence before.
float LargestStep(const std::vector<float>& stereo) {
    float largest = 0.0f, last = 0.0f;
    for (size_t i = 0; i < stereo.size(); i += 2) {
        largest = std::max(largest, std::fabs(stereo[i] - last));
        last = stereo[i];
    }
    return largest;
}

// A voice never jumps into or out of the mix: whether it starts, runs out, or is cut short by Stop,
// a new Play or a new clip, the output moves by far less than a click's step. A clip held at a
// constant level shows it, since any step in the output comes from the mix itself.
TEST(VoiceEdges, EveryStartEndAndCutIsARampOfAFewMilliseconds) {
    struct Case {
        const char* what;
        void (*cut)(AudioPlayback&, const ClipPtr& other);
    } cases[] = {
        {"runs out", [](AudioPlayback&, const ClipPtr&) {}},
        {"Stop", [](AudioPlayback& p, const ClipPtr&) { p.Stop(); }},
        {"Play again", [](AudioPlayback& p, const ClipPtr&) { p.Play(); }},
        {"another clip", [](AudioPlayback& p, const ClipPtr& other) {
             p.SetClip(other);
             p.Play();
         }},
    };
    const ClipPtr held = std::make_shared<AudioClip>("held", 1, 44100, std::vector<float>(4000, 0.8f));
    const ClipPtr other = std::make_shared<AudioClip>("other", 1, 44100, std::vector<float>(4000, -0.6f));
    for (const Case& c : cases) {
        AudioSystem system;
        AudioPlayback source(&system);
        source.SetClip(held);
        source.Play();
        std::vector<float> out = system.Pull(2000);
        c.cut(source, other);
        const auto rest = system.Pull(8000);
        out.insert(out.end(), rest.begin(), rest.end());
        EXPECT_LT(LargestStep(out), 0.05f) << c.what;
        EXPECT_GT(std::fabs(out[2 * 1000]), 0.7f) << c.what << ": the sound itself is at its level";
    }
}

}  // namespace
}  // namespace engine
