// The audio source as a component in the real headless engine: scene files set its fields, the
// frame loop moves the null backend's mix on by real time, activation starts and stops it.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "support/temp_dir.h"
#include "tests/engine/audio/audio_test_signals.h"

namespace engine {
namespace {

using namespace audio_test;

// The frame counts in the tests rest on these lengths: "hum" lasts 0.5 s (30 frames at 60 a
// second), "tick" 0.05 s (3 frames), and "tune" four beats at tempo 120, which is 2 s.
constexpr const char* kSounds = R"({
  "sounds": {
    "hum":  { "layers": [ { "voice": "sine", "frequency": 440, "duration": 0.5, "attack": 0.001, "release": 0.001 } ] },
    "tick": { "layers": [ { "voice": "square", "frequency": 2000, "duration": 0.05 } ] }
  },
  "music": {
    "tune": { "tempo": 120, "voices": [ { "voice": "triangle", "notes": "C5/2 G4/2" } ] }
  }
})";

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        // The file has to be in place before Install, which reads the sounds folder at once.
        dir.Write("sounds/game.json", kSounds);
        engine = std::make_unique<Engine>(EngineOptions{dir.Path()});
        audio = &AudioService::Install(*engine);
    }

    // With playOnAwake set, the clip is already playing on return, with no frame run in between.
    // The object belongs to the engine, so the reference is good only until that object is
    // destroyed.
    AudioSource& NewSource(const std::string& clip, bool playOnAwake = false) {
        // Fields first, then activation, as a scene file does it.
        SceneObject& o = engine->CreateObject("Speaker");
        // Off while the fields are written, so the activation below is the one that sees both the
        // clip and playOnAwake.
        o.SetActive(false);
        auto* s = o.AddComponent<AudioSource>();
        s->clip = clip;
        s->playOnAwake = playOnAwake;
        o.SetActive(true);
        return *s;
    }
    // Each frame is told that exactly 1/60 s has passed, however fast the test runs, so 30 frames
    // are half a second of sound.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60.0);
    }

    // Members are destroyed in reverse order, so the engine goes before the folder it was opened
    // on.
    testsupport::TempDir dir;
    std::unique_ptr<Engine> engine;
    // Borrowed from the installed service; the fixture never deletes it.
    AudioService* audio = nullptr;
};

TEST_F(AudioSourceTest, SceneFileSetsTheFieldsAndPlayOnAwakeStartsTheClip) {
    // The first source leaves playOnAwake out, so the voice found below also shows that the field
    // is true by default. The second turns it off and must add no voice.
    dir.Write("scenes/Room.json", R"({"objects": [
        {"id": "music", "name": "Music", "components": [
            {"type": "AudioSource", "clip": "tune", "group": "Music", "volume": 0.5, "pitch": 2, "loop": true}]},
        {"id": "quiet", "name": "Quiet", "components": [
            {"type": "AudioSource", "clip": "hum", "group": "SFX", "playOnAwake": false}]}]})");
    std::string error;
    ASSERT_TRUE(engine->Loader().LoadSceneNow("Room", LoadMode::Single, &error)) << error;
    Frames(1);

    auto voices = audio->System().ActiveVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "tune");
    EXPECT_EQ(voices[0].group, "Music");
    EXPECT_TRUE(voices[0].loop);
    EXPECT_FLOAT_EQ(voices[0].pitch, 2.0f);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);
    EXPECT_FALSE(engine->Find("Quiet")->GetComponent<AudioSource>()->IsPlaying());
}

TEST_F(AudioSourceTest, BadFieldInASceneNamesTheField) {
    dir.Write("scenes/Bad.json", R"({"objects": [{"id": "a", "components": [{"type": "AudioSource", "clip": 3}]}]})");
    std::string error;
    LogCapture log;
    EXPECT_FALSE(engine->Loader().LoadSceneNow("Bad", LoadMode::Single, &error));
    EXPECT_NE(error.find("clip"), std::string::npos) << error;
    EXPECT_NE(error.find("expected a sound name"), std::string::npos) << error;
}

TEST_F(AudioSourceTest, SoundsEndWithTheFrameClockAndPitchShortensThem) {
    struct Case {
        float pitch;
        int framesPlaying;  // 0.5 s / pitch at 60 frames a second
    } cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}};
    for (const Case& c : cases) {
        AudioSource& s = NewSource("hum");
        s.pitch = c.pitch;
        s.Play();
        // The checks stand one frame before and one frame after the computed end, so rounding in
        // the 1/60 s steps can't decide them. At pitch 2 the clip ends at 0.25 s: it must play
        // after 14 frames (0.233 s) and be over after 16 (0.267 s).
        Frames(c.framesPlaying - 1);
        EXPECT_TRUE(s.IsPlaying()) << "pitch " << c.pitch;
        Frames(2);
        EXPECT_FALSE(s.IsPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(AudioSourceTest, SoundGoesOnWhileTheGameIsPaused) {
    AudioSource& s = NewSource("hum");
    s.Play();
    // Scale 0 stops game time, but RunFrame is still given real time, and the sound follows that:
    // 15 frames are 0.25 s, half of "hum".
    engine->SetTimeScale(0);
    Frames(15);
    EXPECT_NEAR(s.Time(), 0.25, 0.001);
}

TEST_F(AudioSourceTest, DisablingStopsEnablingReplaysAndDisabledSourcesDoNotPlay) {
    AudioSource& s = NewSource("tune", true);
    ASSERT_TRUE(s.IsPlaying());
    s.Object().SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    // Both calls are dropped, not only the clip's. The voice count covers the whole mix, so a
    // one-shot that slipped through would show there too.
    s.Play();
    s.PlayOneShot("tick");
    EXPECT_EQ(audio->System().ActiveVoiceCount(), 0u) << "a disabled source stays quiet";

    s.Object().SetActive(true);
    EXPECT_TRUE(s.IsPlaying()) << "play on awake again";
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsPlaying());
    s.SetEnabled(true);
    // Cleared while the source is enabled. Switching the object off stops whatever was playing, so
    // the activation after it shows that playOnAwake is read afresh each time.
    s.playOnAwake = false;
    s.Object().SetActive(false);
    s.Object().SetActive(true);
    EXPECT_FALSE(s.IsPlaying());

    s.Play();
    // From here on s may refer to a dead component, so the check asks the mix and not the source.
    engine->Destroy(&s.Object());
    Frames(1);
    EXPECT_EQ(audio->System().ActiveVoiceCount(), 0u) << "a destroyed source leaves nothing sounding";
}

TEST_F(AudioSourceTest, FieldWritesAreHeardByTheEndOfTheFrame) {
    AudioSource& s = NewSource("tune");
    s.loop = true;
    s.Play();
    // Volume and group are written after Play, with no call to pass them on; the next frame has to
    // carry them to the voice already sounding.
    s.volume = 0.25f;
    s.group = "Music";
    Frames(1);
    auto voices = audio->System().ActiveVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.25f);
    EXPECT_EQ(voices[0].group, "Music");

    // A mixer change shows without running a frame. At -80 dB the gain is expected to be exactly
    // 0, not the 0.0001 that the decibel formula alone would give.
    audio->Mixer().SetFloat("musicVol", -80.0f);
    EXPECT_EQ(audio->System().ActiveVoices()[0].gain, 0.0f);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneSoAChangerCanStartIt) {
    AudioSource& s = NewSource("tune");
    s.loop = true;
    s.Play();
    Frames(3);
    s.clip = "tune";
    EXPECT_TRUE(s.IsPlaying()) << "the same track plays on without a break";
    // Here no frame runs either: writing another name makes IsPlaying false at once, so code that
    // switches tracks can test it and call Play in the same frame.
    s.clip = "hum";
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    ASSERT_EQ(audio->System().ActiveVoices().size(), 1u);
    EXPECT_EQ(audio->System().ActiveVoices()[0].clip, "hum");
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClip) {
    AudioSource& s = NewSource("tune");
    s.Play();
    s.PlayOneShot("tick");
    s.PlayOneShot("tick", 0.5f);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.PlayingOneShots(), 2u);
    const auto block = audio->System().Pull(2205);
    EXPECT_GT(Rms(block), 0.05);
    // Six frames are 0.1 s, twice a tick's length but far short of the tune's 2 s, so only the
    // one-shots may have ended.
    Frames(6);
    EXPECT_EQ(s.PlayingOneShots(), 0u) << "the ticks are 0.05 s long";
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSourceTest, UnknownNamesAreReportedOnceAndStaySilent) {
    LogCapture log;
    AudioSource& s = NewSource("humm");
    s.group = "Musik";
    s.Play();
    s.Play();
    Frames(2);
    EXPECT_FALSE(s.IsPlaying());
    // One warning for the clip and one for the group, although Play ran twice and two frames
    // passed.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << log.Text();
    EXPECT_TRUE(log.Contains("no sound named 'humm'")) << log.Text();
    EXPECT_TRUE(log.Contains("no mixer group named 'Musik'")) << log.Text();
}

TEST_F(AudioSourceTest, ACopyCarriesTheFieldsAndPlaysOnItsOwn) {
    AudioSource& s = NewSource("tune");
    s.volume = 0.3f;
    s.loop = true;
    s.group = "SFX";
    SceneObject* copy = engine->Instantiate(s.Object());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip, SoundClip("tune"));
    EXPECT_FLOAT_EQ(c->volume, 0.3f);
    // NewSource left playOnAwake off, so neither source sounds until this call. The one voice is
    // therefore the copy's, and its group shows that this field was copied as well.
    c->Play();
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_FALSE(s.IsPlaying());
    ASSERT_EQ(audio->System().ActiveVoices().size(), 1u);
    EXPECT_EQ(audio->System().ActiveVoices()[0].group, "SFX");
}

TEST(AudioServiceTest, ABadSoundFolderIsReportedAndTheGameGoesOnSilently) {
    testsupport::TempDir dir;
    dir.Write("sounds/bad.json", R"({"sounds": {"jump": {"layers": [{"voice": "saw", "frequency": 300, "duration": 0.1}]}}})");
    Engine engine(EngineOptions{dir.Path()});
    // Capturing starts before Install, so anything logged during the load would be caught.
    LogCapture log;
    AudioService& audio = AudioService::Install(engine);
    EXPECT_NE(audio.LoadError().find("bad.json: sound 'jump', layer 1: unknown voice 'saw'"), std::string::npos)
        << audio.LoadError();
    // Kept, not logged: the one who installs the service reports it, so it shows once.
    EXPECT_FALSE(log.Contains(audio.LoadError())) << log.Text();
    EXPECT_EQ(&AudioService::Install(engine), &audio) << "one service per engine";
    // Nothing is checked afterwards: the test passes here if a frame runs to its end with no
    // sounds loaded.
    engine.RunFrame(1.0 / 60.0);
}

TEST(AudioServiceTest, WithoutAServiceASourceIsSilentAndHarmless) {
    testsupport::TempDir dir;
    Engine engine(EngineOptions{dir.Path()});
    // Install is never called for this engine, so the source has to cope with finding no service,
    // in its calls and in the frame below.
    auto* s = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    s->clip = "anything";
    s->Play();
    s->PlayOneShot("else");
    EXPECT_FALSE(s->IsPlaying());
    engine.RunFrame(1.0 / 60.0);
}

}  // namespace
}  // namespace engine
