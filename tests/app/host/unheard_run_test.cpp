// A headless run that records nothing is heard by nobody: its music must not be synthesised, and
// yet every sound must start, run and end as it would be heard, since the game can see that.
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioMatchController.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/music_track.h"
#include "engine/audio/sound_library.h"
#include "support/hosted_game.h"

namespace {

// Checks unheard playback from two sides. One test runs a level in a hosted game with the unheard
// option and compares the count of music renders before and after; the other loads the same
// definitions into two libraries and holds each lengths-only track against its full render. The
// prefix check picks the tracks out of the library's names.
bool IsMusic(const std::string& name) { return name.rfind("music_", 0) == 0; }

TEST(UnheardRun, ALevelTakesItsThemeAndRunsItsSoundsWithoutANoteOfMusicSynthesised) {
    nilo::GameHostOptions options;
    options.unheard = true;
    testsupport::HostedGame game(options);
    // Only the difference counts, since other tests in this process may already have rendered
    // music. It is read before Open so that renders begun while loading are caught too.
    const size_t rendersBefore = engine::MusicRendersBegun();
    ASSERT_TRUE(game.Open("Level 1"));
    ASSERT_TRUE(game.UntilLevelStart());
    game.Frames(60);
    auto* matcher = game.Engine().FindComponent<nilo::AudioMatchController>();
    ASSERT_TRUE(matcher);
    const engine::ClipPtr theme = matcher->musicTheme.Resolve();
    ASSERT_TRUE(theme) << matcher->musicTheme.Name();
    EXPECT_GT(theme->LengthSeconds(), 15.0) << "the theme is as long as it sounds";
    engine::AudioService* audio = engine::AudioService::Of(game.Engine());
    ASSERT_TRUE(audio);
    bool windLoops = false;
    for (const engine::VoiceInfo& v : audio->System().ActiveVoices()) windLoops = windLoops || v.clip == "wind_ambient";
    EXPECT_TRUE(windLoops) << "the level's sounds still run";
    EXPECT_EQ(engine::MusicRendersBegun(), rendersBefore) << "no track was rendered";
}

TEST(UnheardRun, EveryTrackIsAsLongAsItsRenderAndOfItsChannels) {
    engine::SoundLibrary heard, unheard;
    std::string error;
    const std::string sounds = std::string(NILO_DEFAULT_ASSET_DIR) + "/sounds";
    ASSERT_TRUE(heard.LoadDirectory(sounds, error)) << error;
    ASSERT_TRUE(unheard.LoadDirectory(sounds, error)) << error;
    // Set before the first Get, so each clip from this library is requested in lengths-only mode.
    unheard.SetLengthsOnly(true);
    int tracks = 0;
    for (const std::string& name : heard.Names()) {
        if (!IsMusic(name)) continue;
        ++tracks;
        const engine::ClipPtr rendered = heard.Get(name), outline = unheard.Get(name);
        ASSERT_TRUE(rendered && outline) << name;
        EXPECT_EQ(outline->Frames(), rendered->Frames()) << name;
        EXPECT_EQ(outline->Channels(), rendered->Channels()) << name;
        EXPECT_EQ(outline->SampleRate(), rendered->SampleRate()) << name;
        // The middle is telling: a rendered track may well be silent at its very start or end.
        EXPECT_EQ(outline->Sample(outline->Frames() / 2, 0), 0.0f) << name << " reads as silence";
    }
    // Without a floor the loop would pass even if no name matched the prefix.
    EXPECT_GE(tracks, 4);
}

}  // namespace
