/*
 * Checks how decibel settings on a tree of mixer groups become linear gains. A named parameter
 * writes the volume of the group it is exposed on, and a group's effective gain multiplies its own
 * by those of its parents up to the master.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/decibels.h"

namespace engine {
namespace {

TEST(AudioMixerTest, StartsWithMasterMusicAndSfxAndTheirParameters) {
    AudioMixer mixer;
    ASSERT_NE(mixer.FindGroup("Music"), nullptr);
    ASSERT_NE(mixer.FindGroup("SFX"), nullptr);
    EXPECT_EQ(mixer.FindGroup("Music")->Parent(), &mixer.Master());
    EXPECT_EQ(mixer.FindGroup("SFX")->Parent(), &mixer.Master());
    for (const char* name : {"masterVol", "musicVol", "sfxVol"}) {
        // An odd start value shows up a GetFloat that returns true without writing.
        float db = 99;
        EXPECT_TRUE(mixer.GetFloat(name, db)) << name;
        EXPECT_EQ(db, 0.0f) << name;
    }
}

TEST(AudioMixerTest, ParameterDrivesItsGroupAndGainsMultiplyUpTheTree) {
    AudioMixer mixer;
    MixerGroup& voices = mixer.AddGroup("Voices", mixer.FindGroup("SFX"));
    ASSERT_TRUE(mixer.SetFloat("sfxVol", -6.0f));
    ASSERT_TRUE(mixer.SetFloat("masterVol", -6.0f));
    voices.SetVolumeDecibels(-8.0f);
    EXPECT_FLOAT_EQ(mixer.FindGroup("SFX")->VolumeDecibels(), -6.0f);
    // Gains multiply, so decibels add: -8 - 6 - 6 = -20 dB, a gain of 0.1. Music has only the
    // master's -6 dB above it.
    EXPECT_NEAR(voices.EffectiveGain(), std::pow(10.0, -20.0 / 20.0), 1e-6);
    EXPECT_NEAR(mixer.FindGroup("Music")->EffectiveGain(), std::pow(10.0, -6.0 / 20.0), 1e-6);
    EXPECT_EQ(&mixer.AddGroup("Voices"), &voices) << "adding a known name returns the group";
}

TEST(AudioMixerTest, SilenceAndRangeLimits) {
    AudioMixer mixer;
    // Values are held between -80 and 20 dB, and the floor means a gain of exactly 0. The plain
    // formula would give 0.0001 at -80, ten times the tolerance used below, while -79 still
    // follows the formula at about 0.00011.
    struct Case {
        float set;
        float stored;
        float gain;
    } cases[] = {{-80.0f, -80.0f, 0.0f}, {-200.0f, -80.0f, 0.0f}, {-79.0f, -79.0f, float(std::pow(10.0, -79.0 / 20))},
                 {40.0f, 20.0f, 10.0f}, {0.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer.SetFloat("musicVol", c.set));
        float db = 0;
        ASSERT_TRUE(mixer.GetFloat("musicVol", db));
        EXPECT_FLOAT_EQ(db, c.stored) << "set " << c.set;
        EXPECT_NEAR(mixer.FindGroup("Music")->EffectiveGain(), c.gain, 1e-5) << "set " << c.set;
    }
    // NaN fails every ordered comparison, so a plain range check would let it through into the
    // mix.
    EXPECT_EQ(DecibelsToGain(std::nanf("")), 0.0f);
}

TEST(AudioMixerTest, UnknownParameterChangesNothing) {
    AudioMixer mixer;
    float db = 5.0f;
    EXPECT_FALSE(mixer.SetFloat("musicVolume", -80.0f));
    EXPECT_FALSE(mixer.GetFloat("musicVolume", db));
    EXPECT_EQ(db, 5.0f);
    EXPECT_EQ(mixer.FindGroup("Music")->VolumeDecibels(), 0.0f);
}

TEST(AudioMixerTest, ReExposingAParameterRepointsIt) {
    AudioMixer mixer;
    MixerGroup& ambience = mixer.AddGroup("Ambience");
    // The name now leads to Ambience alone; Music keeps its volume and no longer answers to it.
    mixer.ExposeParameter("musicVol", ambience);
    ASSERT_TRUE(mixer.SetFloat("musicVol", -12.0f));
    EXPECT_EQ(ambience.VolumeDecibels(), -12.0f);
    EXPECT_EQ(mixer.FindGroup("Music")->VolumeDecibels(), 0.0f);
}

}  // namespace
}  // namespace engine
