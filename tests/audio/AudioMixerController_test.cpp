// The music and sound switches on the real mixer, stored in a real preferences file.
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/peak_limiter.h"
#include "audio/AudioMixerController.h"
#include "engine/storage/preferences_store.h"
#include "tests/audio/audio_fixture.h"

namespace {

using nilo::AudioMixerController;

// The switches and two looping sources, one in each group.
const char* kScene = R"({"objects": [
  {"id": "settings", "name": "Settings", "components": [{"type": "AudioMixerController"}]},
  {"id": "music", "name": "Music", "components": [
    {"type": "AudioSource", "group": "Music", "clip": "tornado", "loop": true}]},
  {"id": "wind", "name": "Wind", "components": [
    {"type": "AudioSource", "group": "SFX", "clip": "wind_ambient", "loop": true}]}
]})";

// Checks that the music and sound switches carry through from the preferences file to the mixer's
// volumes, the announced events and back to the file. Start loads a scene with the controller and
// one loop per group, subscribes, and runs the first frame, in which the stored values are
// applied. Restart begins a new run over the same data folder, so what one run wrote is what the
// next one reads. `heard` lives in the fixture across restarts and has to be cleared before each
// new Start.
class AudioSwitches : public testsupport::AudioFixture {
protected:
    struct Heard {
        std::vector<bool> music, sfx;
    };
    // Loads the scene and runs the first frame, recording what the switches announce from the start.
    AudioMixerController& Start() {
        Load(kScene);
        auto* controller = Get<AudioMixerController>("Settings");
        // Subscribed between the load and the first frame: any later and the announcement made at
        // start would be missed. The subscriptions are held in members so they outlast this
        // method.
        musicEvents = controller->OnMusicStateChanged.Subscribe([this](bool on) { heard.music.push_back(on); });
        sfxEvents = controller->OnSFXStateChanged.Subscribe([this](bool on) { heard.sfx.push_back(on); });
        Frames(1);
        return *controller;
    }
    // Gives nullopt for a key that is not in the file, which keeps "never written" apart from a
    // stored 0.
    std::optional<int> Stored(const char* key) {
        engine::PreferencesStore store(data.Path());  // read from disk, as the next run would
        if (!store.HasKey(key)) return std::nullopt;
        return store.GetInt(key, -1);
    }

    Heard heard;
    engine::Subscription musicEvents, sfxEvents;
};

TEST_F(AudioSwitches, StoredSwitchesAreAppliedWrittenBackAndAnnouncedOnceAtStart) {
    struct Case {
        std::optional<int> music, sfx;  // in the store before the start; nullopt: missing
        bool musicOn, sfxOn;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, true},  // first run
        {0, std::nullopt, false, true},
        {std::nullopt, 0, true, false},
        {0, 0, false, false},
        {2, 1, true, true},  // anything but 0 is on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music.value_or(-1) << ", sfx " << c.sfx.value_or(-1));
        {
            engine::PreferencesStore store(data.Path());
            // The case before has written both keys back, so they are deleted first; otherwise a
            // nullopt row would find old values instead of an empty store.
            store.DeleteKey("AUDIO_STATE_MUSIC");
            store.DeleteKey("AUDIO_STATE_SFX");
            if (c.music) store.SetInt("AUDIO_STATE_MUSIC", *c.music);
            if (c.sfx) store.SetInt("AUDIO_STATE_SFX", *c.sfx);
        }
        Restart();
        heard = {};
        AudioMixerController& controller = Start();
        EXPECT_EQ(controller.isMusicEnabled, c.musicOn);
        EXPECT_EQ(controller.isSFXEnabled, c.sfxOn);
        // Music that is on sits at -18 dB, about an eighth of full amplitude, while effects play
        // at 0 dB; either one switched off goes to -80 dB.
        EXPECT_EQ(Decibels("musicVol"), c.musicOn ? -18.0f : -80.0f);
        EXPECT_EQ(Decibels("sfxVol"), c.sfxOn ? 0.0f : -80.0f);
        // Comparing the whole list also proves the count: a second announcement of the same state
        // would fail.
        EXPECT_EQ(heard.music, std::vector<bool>{c.musicOn});
        EXPECT_EQ(heard.sfx, std::vector<bool>{c.sfxOn});
        // What is written back is 1 or 0, so the row that stored 2 for music must read 1
        // afterwards.
        EXPECT_EQ(Stored("AUDIO_STATE_MUSIC"), c.musicOn ? 1 : 0);
        EXPECT_EQ(Stored("AUDIO_STATE_SFX"), c.sfxOn ? 1 : 0);
    }
}

TEST_F(AudioSwitches, MusicSwitchedOffStaysOffAfterARestart) {
    Start().OnMuteMusicPressed();
    EXPECT_EQ(Decibels("musicVol"), -80.0f);
    EXPECT_EQ(Stored("AUDIO_STATE_MUSIC"), 0);
    // The first value is the announcement at start, on because nothing was stored, and the second
    // comes from the press.
    EXPECT_EQ(heard.music, (std::vector<bool>{true, false}));

    Restart();
    heard = {};
    AudioMixerController& again = Start();
    EXPECT_FALSE(again.isMusicEnabled);
    EXPECT_TRUE(again.isSFXEnabled);
    EXPECT_EQ(Decibels("musicVol"), -80.0f);
    EXPECT_EQ(heard.music, std::vector<bool>{false});

    again.OnMuteMusicPressed();
    EXPECT_EQ(Decibels("musicVol"), -18.0f);
    EXPECT_EQ(Stored("AUDIO_STATE_MUSIC"), 1);
}

TEST_F(AudioSwitches, ASwitchFlippedMidLevelSilencesItsGroupAtOnceAndOnlyThatGroup) {
    AudioMixerController& controller = Start();
    Seconds(0.5);
    // Yields -1 when the group has no voice, so a check for 0 passes only if the loop is still
    // active and merely silent, not stopped.
    auto groupGain = [&](const std::string& group) {
        float gain = -1;
        for (auto& v : audio->System().ActiveVoices())
            if (v.group == group) gain = v.gain;
        return gain;
    };
    ASSERT_GT(groupGain("Music"), 0.0f);
    ASSERT_GT(groupGain("SFX"), 0.0f);

    controller.OnMuteSFXPressed();
    Pull();  // the change glides over one block, so it does not click
    // Exactly zero, although -80 dB would by plain arithmetic be a factor of 0.0001: the off
    // position has to be true silence, or the all-zero check below could not hold.
    EXPECT_EQ(groupGain("SFX"), 0.0f);
    EXPECT_GT(groupGain("Music"), 0.0f);
    controller.OnMuteMusicPressed();
    Pull();
    Pull(engine::PeakLimiter::kLatencyFrames);  // the last frames the limiter held back
    EXPECT_TRUE(testsupport::AllZero(Pull())) << "both switches off: not one sample";

    controller.OnMuteSFXPressed();
    Pull();
    EXPECT_FALSE(testsupport::AllZero(Pull())) << "the wind is back";
    // Bringing the effects back must not lift the music, whose own switch is still off.
    EXPECT_EQ(groupGain("Music"), 0.0f);
}

}  // namespace
