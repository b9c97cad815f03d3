// The music follows scene loads: a level's theme or the default track, changed with a fade out and
// in on game time, and no break when the same track is asked for again. Short effects stand in for
// the tunes, so the tests do not wait for a minute of music to be made.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/MusicChanger.h"
#include "engine/audio/audio_source.h"
#include "tests/audio/audio_fixture.h"

namespace {

using nilo::MusicChanger;

const char* kFirstScene = R"({"objects": [
  {"id": "audio", "template": "Audio",
   "overrides": {"audio": {"components": [{"type": "MusicChanger", "defaultClip": "tornado"}]}}}
]})";
std::string Level(const std::string& theme) {
  return R"({"objects": [{"id": "sound", "name": "Level Sound", "components": [
    {"type": "AudioMatchController", "musicTheme": )" + theme + "}]}]}";
}
const char* kMenu = R"({"objects": [{"id": "title", "name": "Title"}]})";

class MusicFollowsScenes : public testsupport::AudioFixture {
protected:
    void SetUp() override {
        Load(kFirstScene, "FirstScene");
        changer = engine->FindComponent<MusicChanger>();
        ASSERT_TRUE(changer);
        source = changer->musicSource.Get();
        ASSERT_TRUE(source);
        Seconds(1.5);  // the first track has faded in
        ASSERT_EQ(source->clip, engine::SoundClip("tornado"));
        ASSERT_TRUE(source->IsPlaying());
        ASSERT_EQ(source->volume, 1.0f);
    }
    struct Step {
        float volume;
        std::string clip;
    };
    // Every change of the source's volume or track, frame by frame, for `seconds`.
    std::vector<Step> Watch(double seconds) {
        std::vector<Step> steps;
        for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) {
            Frames(1);
            Step now{std::round(source->volume * 100) / 100, source->clip.Name()};
            if (steps.empty() || steps.back().volume != now.volume || steps.back().clip != now.clip) steps.push_back(now);
        }
        return steps;
    }
    static std::vector<float> Volumes(const std::vector<Step>& steps) {
        std::vector<float> v;
        for (auto& s : steps) v.push_back(s.volume);
        return v;
    }

    MusicChanger* changer = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(MusicFollowsScenes, ALevelsThemeFadesInAfterTheOldTrackFadesOutAndTheMenuBringsTheDefaultBack) {
    Load(Level("\"checkpoint\""), "Level 1");
    const auto steps = Watch(1.5);
    // Out in 0.1 s steps, the switch while silent, in again; the track ends at full volume.
    EXPECT_EQ(Volumes(steps), (std::vector<float>{1, 0.8f, 0.6f, 0.4f, 0.2f, 0, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1}));
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(steps[5].clip, "tornado");
    EXPECT_EQ(steps[6].clip, "checkpoint") << "the switch comes while the source is silent";
    EXPECT_EQ(steps.back().clip, "checkpoint");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(changer->curClip, engine::SoundClip("checkpoint"));

    Load(kMenu, "Main Menu");
    const auto back = Watch(1.5);
    EXPECT_EQ(back.back().clip, "tornado");
    EXPECT_EQ(back.back().volume, 1.0f);
    EXPECT_EQ(back.front().clip, "checkpoint") << "faded, not cut";
}

TEST_F(MusicFollowsScenes, TheSameThemeAgainOrAMatcherWithoutOneKeepsTheTrackPlayingWithoutABreak) {
    struct Case {
        const char* what;
        std::string scene;
    };
    const Case cases[] = {{"a level naming the default track", Level("\"tornado\"")},
                          {"a level naming no theme", Level("null")},
                          {"a menu", kMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double before = source->Time();
        Load(c.scene, "Next");
        const auto steps = Watch(0.5);
        EXPECT_EQ(Volumes(steps), std::vector<float>{1.0f});
        EXPECT_EQ(steps.back().clip, "tornado");
        const double length = 1.5;  // the tornado's loop
        EXPECT_NEAR(std::fmod(before + 0.5, length), source->Time(), 0.03) << "still the same playback";
    }
}

TEST_F(MusicFollowsScenes, ADisabledSourceIgnoresChangesButTheWantedTrackIsStillNoted) {
    source->SetEnabled(false);
    Load(Level("\"finish\""), "Level 2");
    Seconds(1.5);
    EXPECT_EQ(changer->curClip, engine::SoundClip("finish"));
    EXPECT_EQ(source->clip, engine::SoundClip("tornado"));
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(MusicFollowsScenes, AFadeStandsStillWhileTheGameIsPaused) {
    Load(Level("\"checkpoint\""), "Level 1");
    Seconds(0.25);
    const float held = source->volume;
    ASSERT_LT(held, 1.0f);
    engine->SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(source->volume, held);
    EXPECT_EQ(source->clip, engine::SoundClip("tornado"));
    engine->SetTimeScale(1);
    Seconds(1.5);
    EXPECT_EQ(source->clip, engine::SoundClip("checkpoint"));
    EXPECT_EQ(source->volume, 1.0f);
}

}  // namespace
