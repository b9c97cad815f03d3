// Gameplay events heard in a real level (the shared level rig and its sound), on the real mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "audio/AudioMatchController.h"
#include "character/BoneAnimation.h"
#include "character/PlatformerCharacter2D.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_loader.h"
#include "level/FinishTrigger.h"
#include "level/KillZone.h"
#include "level/SideBump.h"
#include "engine/render/camera.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "platforms/PlatformCue.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "progress/CollectableController.h"
#include "progress/FollowerEffectMover.h"
#include "progress/RespawnManager.h"
#include "scenes/SceneManagerData.h"
#include "tests/audio/audio_fixture.h"
#include "ui/RatingUI.h"

namespace {

using nilo::AudioMatchController;

// Raises gameplay events by hand in a loaded scene and checks which voices they start on the
// mixer: clip, group, pitch, pan and number. LoadLevel brings in a level and points `matcher` at
// its controller; the two tests that call Load with inline JSON set up a smaller scene. Started
// finds new voices by their zero playing time, so it has to be asked after a raise and before any
// audio is pulled. Heard wraps that order: raise, collect the clip names, then pull audio so the
// next raise is judged by itself.
class LevelSounds : public testsupport::AudioFixture {
protected:
    // Returns void because the ASSERT macros need it. `matcher` is looked up again on each call,
    // since a Single load replaces the scene the old pointer belonged to.
    void LoadLevel(const std::string& name) {
        std::string error;
        ASSERT_TRUE(engine->Loader().LoadSceneNow(name, engine::LoadMode::Single, &error)) << error;
        Frames(2);
        matcher = engine->FindComponent<AudioMatchController>();
        ASSERT_TRUE(matcher);
    }
    // Voices that have not sounded a sample yet: what the last raise started.
    std::vector<engine::VoiceInfo> Started() {
        std::vector<engine::VoiceInfo> started;
        // A loop that has already played has a time above zero and is left out, so the level's
        // ambience does not show up among the clips of an event.
        for (auto& v : audio->System().ActiveVoices())
            if (v.seconds == 0.0) started.push_back(v);
        return started;
    }
    // A multiset keeps duplicates: an event that started its clip twice gives two names and fails
    // against a list with one.
    std::multiset<std::string> StartedClips() {
        std::multiset<std::string> names;
        for (auto& v : Started()) names.insert(v.clip);
        return names;
    }
    // Runs `raise` and returns the clips it started, letting them sound out afterwards.
    std::multiset<std::string> Heard(const std::function<void()>& raise) {
        raise();
        auto clips = StartedClips();
        // Two seconds at 44100 frames a second. Without this pull the voices would still stand at
        // zero seconds and be counted for the next event too.
        Pull(44100 * 2);
        return clips;
    }

    AudioMatchController* matcher = nullptr;
};

TEST_F(LevelSounds, EachGameplayEventPlaysItsClipThroughTheEffectsGroup) {
    LoadLevel("Level 1");
    auto* character = engine->FindComponent<nilo::PlatformerCharacter2D>();
    ASSERT_TRUE(character);
    struct Case {
        const char* event;
        std::function<void()> raise;
        std::multiset<std::string> clips;
    };
    // Each row is compared with the full multiset of started clips, so an additional sound fails
    // as surely as a missing one. Death shows the choice: `false` gives the wind clip alone,
    // `true` the obstacle clip and the puff together.
    const Case cases[] = {
        {"snowflake collected", [] { nilo::CollectableController::singleton->OnCurrencyAdded.Raise(); }, {"snowflake"}},
        {"killed by the wind", [] { nilo::KillZone::OnKilled.Raise(false); }, {"die_wind"}},
        {"killed on an obstacle", [] { nilo::KillZone::OnKilled.Raise(true); }, {"die_obstacle", "die_puff"}},
        {"checkpoint reached", [] { nilo::RespawnManager::_singleton->OnRespawnPointReached.Raise(nullptr); }, {"checkpoint"}},
        {"tornado shows", [] { nilo::FollowerEffectMover::OnFollwerShow.Raise(); }, {"tornado"}},
        {"finish reached", [this] { engine->FindComponent<nilo::FinishTrigger>()->OnFinishReached.Raise(true); }, {"finish"}},
        {"slipped", [this] { engine->FindComponent<nilo::BoneAnimation>()->OnSlipped.Raise(); }, {"slide", "slide_voice"}},
        {"platform picked", [] { nilo::Platform::OnPlatformSelected.Raise(2); }, {"pick"}},
        {"a blocked offer tapped", [] { nilo::Platform::OnSelectionRefused.Raise({}); }, {"refused"}},
        {"a side stopped her", [this] { engine->FindComponent<nilo::SideBump>()->OnBumped.Raise({}); }, {"bump"}},
        {"a rating star filled", [this] { engine->FindComponent<nilo::RatingUI>(true)->OnRatingAdded.Raise(); }, {"star"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(Heard(c.raise), c.clips);
    }
    // The jump stands apart from the table because its clip is drawn from a list (jump or jump2),
    // so only the count is fixed. The voice is also used to check the mixer group and that it is a
    // one-shot.
    character->OnJumped.Raise();
    auto started = Started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].group, "SFX");
    EXPECT_TRUE(started[0].oneShot);
}

TEST_F(LevelSounds, RandomListsUseTheirWholeRangeButLandingsNeverTheLastStep) {
    LoadLevel("Level 1");
    auto* character = matcher->character.Get();
    ASSERT_TRUE(character);
    // The air time has to be set before every landing, because a landing resets it to zero; a
    // second raise without it would count as a seam and stay silent.
    auto land = [&] {
        matcher->notGroundedTime = 1.0f;
        character->OnGroundedStateChanged.Raise(true);
    };
    auto jump = [&] { character->OnJumped.Raise(); };
    // Each row installs a clip list, raises the event repeatedly and names the set that may be
    // heard. Of the steps land, land2 and die_puff only the first two may sound, yet a list of one
    // still plays its single clip, and an empty list plays nothing.
    const struct {
        const char* what;
        std::function<void(std::vector<engine::SoundClip>)> set;
        std::function<void()> raise;
        std::vector<engine::SoundClip> list;
        std::set<std::string> expected;
    } cases[] = {
        {"three steps", [&](auto l) { matcher->walkClip = l; }, land, {"land", "land2", "die_puff"}, {"land", "land2"}},
        {"one step", [&](auto l) { matcher->walkClip = l; }, land, {"land2"}, {"land2"}},
        {"no steps", [&](auto l) { matcher->walkClip = l; }, land, {}, {}},
        {"two jumps", [&](auto l) { matcher->jumpClip = l; }, jump, {"jump", "jump2"}, {"jump", "jump2"}},
        {"one jump", [&](auto l) { matcher->jumpClip = l; }, jump, {"jump2"}, {"jump2"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(c.list);
        std::set<std::string> heard;
        // Enough tries to make a missed clip very unlikely: with two equally likely clips, 40
        // draws leave one out with a chance of 2 in 2^40.
        for (int i = 0; i < 40; ++i) {
            auto clips = Heard(c.raise);
            // At most one rather than exactly one, because the row with no steps starts nothing.
            EXPECT_LE(clips.size(), 1u);
            heard.insert(clips.begin(), clips.end());
        }
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(LevelSounds, ALandingStepsOnlyAfterTimeInTheAir) {
    LoadLevel("Level 1");
    auto* character = matcher->character.Get();
    matcher->notGroundedTime = 0.01f;  // a seam between two platforms, shorter than the threshold
    EXPECT_TRUE(Heard([&] { character->OnGroundedStateChanged.Raise(true); }).empty());
    // The silent landing still clears the time, so several short seams in a row cannot add up to a
    // step.
    EXPECT_EQ(matcher->notGroundedTime, 0.0f);
    matcher->notGroundedTime = 0.5f;
    // Taking off must also leave the 0.5 seconds in place: the landing on the next line is heard
    // without the time being set again.
    EXPECT_TRUE(Heard([&] { character->OnGroundedStateChanged.Raise(false); }).empty()) << "taking off is silent";
    EXPECT_EQ(Heard([&] { character->OnGroundedStateChanged.Raise(true); }).size(), 1u);
    EXPECT_EQ(matcher->notGroundedTime, 0.0f);
}

TEST_F(LevelSounds, APickGetsARandomPitchThatLeavesTheOtherSoundsAlone) {
    LoadLevel("Level 1");
    std::set<float> pitches;
    // Both events are raised in the same pass, so a pick and a snowflake sound together and a
    // pitch set for one would be seen on the other.
    for (int i = 0; i < 200; ++i) {
        nilo::Platform::OnPlatformSelected.Raise(1);
        nilo::CollectableController::singleton->OnCurrencyAdded.Raise();
        for (auto& v : audio->System().ActiveVoices()) {
            if (v.clip == "pick") {
                EXPECT_GE(v.pitch, 0.7f);
                EXPECT_LE(v.pitch, 1.5f);
                pitches.insert(v.pitch);
            } else {
                // Covers whatever else is sounding, the wind loop included, and asks for exactly
                // 1: a pitch that leaked even slightly fails.
                EXPECT_EQ(v.pitch, 1.0f) << v.clip;
            }
        }
        EXPECT_EQ(CountSounding("pick"), 1u) << "a pick restarts the one before";
        Frames(1);
    }
    // Some repeats among 200 draws are allowed, but a fixed pitch would give 1 value and a choice
    // from a few steps only a handful.
    EXPECT_GT(pitches.size(), 150u);
    // 200 picks use the whole range: a narrowed one would not reach its ends.
    ASSERT_FALSE(pitches.empty());
    // If draws are even over 0.7 to 1.5, an eighth of them fall below 0.8 and an eighth above 1.4,
    // so 200 picks missing either end is practically impossible.
    EXPECT_LT(*pitches.begin(), 0.8f);
    EXPECT_GT(*pitches.rbegin(), 1.4f);
    EXPECT_EQ(CountSounding("wind_ambient"), 1u);
}

// Effects stand where they happen on the level's screen, gently: her steps, jumps and pick-ups where
// she runs (left of the middle), a pick where the platform is laid, the stars of the win panel in
// the middle. The screen's edges are ±kPanWidth.
TEST_F(LevelSounds, EffectsArePannedGentlyToWhereTheyHappenOnScreen) {
    LoadLevel("Level 1");
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    // The level's picture takes part of the screen (the strip has the rest): a place in it is heard
    // where it is on the whole screen.
    const engine::Rect seen = camera->VisibleWorldRect();
    // Turns a place across the camera's picture, 0 to 1, into a pan for the whole screen. With
    // rect.x 0 and rect.w 0.8, the picture's middle lies at 0.4 of the screen, which gives (0.4 -
    // 0.5) * 2 = -0.2 times kPanWidth, not 0.
    auto onScreen = [&](float across) {
        return ((camera->rect.x + camera->rect.w * across) - 0.5f) * 2.0f * AudioMatchController::kPanWidth;
    };
    for (float across : {0.0f, 0.25f, 0.5f, 1.0f})
        EXPECT_NEAR(matcher->PanAt(seen.x + seen.w * across), onScreen(across), 0.01f) << across;
    // Five picture widths to the left would compute far beyond the edge, so this holds only if the
    // pan is clamped.
    EXPECT_EQ(matcher->PanAt(seen.x - 5 * seen.w), -AudioMatchController::kPanWidth) << "off screen: at the edge";

    auto* character = engine->FindComponent<nilo::PlatformerCharacter2D>();
    auto* placer = engine->FindComponent<nilo::PlatformPlacerUI>();
    ASSERT_TRUE(character && placer);
    // Read once and reused below: from here on the test pulls audio but runs no Frames, so the
    // pans can be compared within 1e-4.
    const float her = matcher->PanAt(character->GetTransform().Position().x);
    EXPECT_LT(her, -0.05f) << "she runs left of the middle";
    EXPECT_GT(her, -AudioMatchController::kPanWidth);
    // Returns the pan of the first new voice whose clip is in the set; a set is needed because a
    // jump may draw either clip. If none started, 99 is far from every expected pan, so the
    // caller's comparison fails as well.
    auto panOf = [&](std::set<std::string> clips) {
        for (auto& v : Started())
            if (clips.count(v.clip)) return v.pan;
        ADD_FAILURE() << *clips.begin() << " did not start";
        return 99.0f;
    };
    nilo::CollectableController::singleton->OnCurrencyAdded.Raise();
    EXPECT_NEAR(panOf({"snowflake"}), her, 1e-4f);
    Pull(44100);
    character->OnJumped.Raise();
    EXPECT_NEAR(panOf({"jump", "jump2"}), her, 1e-4f);
    Pull(44100);
    nilo::Platform::OnPlatformSelected.Raise(1);
    EXPECT_NEAR(panOf({"pick"}), matcher->PanAt(placer->currentXPosition), 1e-4f);
    Pull(44100);
    engine->FindComponent<nilo::RatingUI>(true)->OnRatingAdded.Raise();
    EXPECT_EQ(panOf({"star"}), 0.0f);
}

TEST_F(LevelSounds, ALevelWithoutAWinPanelHearsEverythingButTheStars) {
    // A scene with one effects source and no second source, rating panel or second obstacle clip.
    // The pick clip is set, so its silence below comes from the source that is not there.
    Load(R"({"objects": [
      {"id": "sound", "name": "Level Sound", "components": [
        {"type": "AudioMatchController", "shortEffectsAudioSource": "effects", "dieObstacleClip": "die_obstacle",
         "FinishClip": "finish", "tornadoShowClip": "tornado", "platformSelectClip": "pick"}]},
      {"id": "effects", "name": "Effects", "parent": "sound", "components": [{"type": "AudioSource", "group": "SFX", "playOnAwake": false}]}
    ]})");
    Frames(1);
    matcher = engine->FindComponent<AudioMatchController>();
    ASSERT_TRUE(matcher);
    EXPECT_FALSE(matcher->rating);
    EXPECT_EQ(Heard([] { nilo::KillZone::OnKilled.Raise(true); }), std::multiset<std::string>{"die_obstacle"})
        << "no second obstacle clip: one sound";
    EXPECT_EQ(Heard([] { nilo::FollowerEffectMover::OnFollwerShow.Raise(); }), std::multiset<std::string>{"tornado"});
    EXPECT_TRUE(Heard([] { nilo::Platform::OnPlatformSelected.Raise(1); }).empty()) << "no second source: no pick";
}

// A platform kind is heard through its entry in the table only: an entry plays one of its clips
// where the kind stands, a cue without one is silent, and a misspelt cue in the data is named
// instead of leaving its kind silent without a word.
TEST_F(LevelSounds, APlatformKindIsHeardThroughItsEntryInTheTableOnly) {
    LoadLevel("Level 1");
    const engine::Vec3 where{3, 0, 0};
    // Replaces the level's own table, so the results depend on these two entries alone: one clip
    // for the first cue, two to draw from for the second.
    matcher->platformClips = {{"cracked", {"checkpoint"}}, {"teleport in", {"tornado", "pick"}}};
    // A copy of the generator's state before the cue. If the cue drew nothing, the engine's next
    // number equals the copy's next number; the range of 2^30 makes an accidental match very
    // unlikely.
    const engine::Random looksBefore = engine->LooksRandom();
    nilo::PlatformCue::Raise("cracked", where);
    engine::Random expected = looksBefore;
    EXPECT_EQ(engine->LooksRandom().Range(0, 1 << 30), expected.Range(0, 1 << 30))
        << "a single clip is played without a draw: the other sounds' random picks stay as they were";
    auto started = Started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].clip, "checkpoint");
    EXPECT_EQ(started[0].group, "SFX");
    EXPECT_NEAR(started[0].pan, matcher->PanAt(where.x), 1e-4f) << "heard where the platform stands";
    Pull(44100 * 2);
    std::set<std::string> heard;
    for (int i = 0; i < 40; ++i)
        for (auto& clip : Heard([&] { nilo::PlatformCue::Raise("teleport in", where); })) heard.insert(clip);
    EXPECT_EQ(heard, (std::set<std::string>{"tornado", "pick"}));
    EXPECT_TRUE(Heard([&] { nilo::PlatformCue::Raise("ice", where); }).empty()) << "no entry: silent";

    // Capturing starts before the load, so that a message written while the scene is read or
    // started is caught.
    engine::LogCapture log;
    Load(R"({"objects": [
      {"id": "sound", "name": "Level Sound", "components": [
        {"type": "AudioMatchController", "shortEffectsAudioSource": "effects",
         "platformClips": {"teleprot in": ["pick"], "cracked": ["checkpoint"]}}]},
      {"id": "effects", "name": "Effects", "parent": "sound", "components": [{"type": "AudioSource", "group": "SFX", "playOnAwake": false}]}
    ]})");
    Frames(1);
    EXPECT_TRUE(log.Contains("AudioMatchController on 'Level Sound': platformClips names no platform cue 'teleprot in'"))
        << log.Text();
    // Exactly one error: the misspelt entry is reported once, and the valid "cracked" beside it
    // not at all.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Text();
}

TEST_F(LevelSounds, AMatcherDisabledOnceStaysSilent) {
    LoadLevel("Level 1");
    matcher->SetEnabled(false);
    EXPECT_TRUE(Heard([] { nilo::KillZone::OnKilled.Raise(true); }).empty());
    // Enabling again and running a frame gives the controller the chance to start listening once
    // more; the expected result is still silence, so disabling is final for that controller.
    matcher->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(Heard([] { nilo::KillZone::OnKilled.Raise(true); }).empty());
}

TEST_F(LevelSounds, EveryLevelOfTheCatalogueHasItsWindLoopAndAThemeThatExists) {
    nilo::SceneManagerData catalogue;
    std::string error;
    ASSERT_TRUE(nilo::SceneManagerData::Load(engine->Assets().Root(), catalogue, error)) << error;
    int levels = 0;
    for (auto& item : catalogue.sceneList) {
        if (item.sceneType != nilo::SceneType::Level) continue;
        SCOPED_TRACE(item.scene.sceneName);
        // Counted so that a catalogue with no levels, which would skip every check in the loop,
        // fails at the end.
        ++levels;
        LoadLevel(item.scene.sceneName);
        // The name is looked up among the loaded sounds as well as compared with the world's
        // number: world 2 must name "music_world2", and a sound of that name must exist.
        EXPECT_TRUE(audio->Sounds().Contains(matcher->musicTheme.Name())) << matcher->musicTheme.Name();
        EXPECT_EQ(matcher->musicTheme.Name(), "music_world" + std::to_string(item.world)) << "each world has its theme";
        EXPECT_EQ(CountSounding("wind_ambient"), 1u);
        for (auto& v : audio->System().ActiveVoices()) {
            if (v.clip == "wind_ambient") {
                EXPECT_TRUE(v.loop);
            }
        }
    }
    EXPECT_GE(levels, 18);  // the tutorial, the nine levels of world 1 and the eight of world 2
}

}  // namespace
