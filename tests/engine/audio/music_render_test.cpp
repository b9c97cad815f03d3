// Music rendered a share at a time (the browser's single thread) is the music rendered at once,
// sample for sample, and the library hands out the same clip either way.
#include "engine/audio/music_track.h"
#include "engine/audio/sound_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace engine {
namespace {

MusicDefinition Tune(float volume, bool loop, float pan) {
    MusicDefinition music;
    music.name = "tune";
    music.tempo = 150;
    music.volume = volume;
    music.loop = loop;
    for (int v = 0; v < 2; ++v) {
        MusicVoice voice;
        voice.waveform = v ? Waveform::Square : Waveform::Triangle;
        voice.pan = v ? pan : 0.0f;
        voice.repeat = 2;
        for (int midi : {60, -1, 64, 67, 72}) voice.notes.push_back({midi + 12 * v, 0.5f});
        music.voices.push_back(voice);
    }
    return music;
}

TEST(MusicRender, StepByStepGivesTheSamplesOfTheWholeRender) {
    struct Case {
        const char* what;
        MusicDefinition music;
    } cases[] = {
        {"quiet mono loop", Tune(0.3f, true, 0.0f)},
        {"panned stereo", Tune(0.4f, true, -0.6f)},
        {"driven into the limiter, looping", Tune(3.0f, true, 0.5f)},
        {"driven into the limiter, once", Tune(3.0f, false, 0.0f)},
    };
    for (const Case& c : cases) {
        const ClipPtr whole = RenderMusic(c.music);
        MusicRender render(c.music);
        int steps = 1;
        while (!render.Step(std::chrono::steady_clock::duration::zero())) ++steps;
        const ClipPtr stepped = render.Take();
        EXPECT_GT(steps, 10) << c.what << ": the work comes in many small shares";
        ASSERT_EQ(stepped->Channels(), whole->Channels()) << c.what;
        EXPECT_TRUE(stepped->Samples() == whole->Samples()) << c.what;
    }
}

TEST(MusicRender, TheLibraryRendersAheadAndAGetMidwayFinishesTheSameClip) {
    // Definitions of their own, so no other test of this process has rendered them already. The
    // same tune written twice (an explicit "pan": 0 is the default) makes two keys of the process's
    // cache: one rendered ahead, one rendered at once.
    const auto tune = [](const char* name, const char* pan) {
        return std::string(R"({"music": {")") + name + R"(": {"tempo": 133, "volume": 2.5, "voices": [)" +
               R"({"voice": "square", )" + pan + R"("notes": "C4/1 E4/1 G4/1 | C5/2"},)" +
               R"({"voice": "sine", "pan": 0.4, "notes": "A3/1 C4/1 E4/1 | A4/2"}]}}})";
    };
    std::string error;
    SoundLibrary ahead, direct;
    ASSERT_TRUE(ahead.LoadText(tune("tune", R"("pan": 0, )"), "ahead", error)) << error;
    ASSERT_TRUE(direct.LoadText(tune("tune", ""), "direct", error)) << error;
    int shares = 0;
    while (ahead.RenderMusicBetweenFrames(std::chrono::steady_clock::duration::zero())) ++shares;
    EXPECT_GT(shares, 4) << "the work comes in shares";
    EXPECT_FALSE(ahead.RenderMusicBetweenFrames(std::chrono::steady_clock::duration::zero())) << "nothing left";
    ASSERT_TRUE(ahead.Get("tune") && direct.Get("tune"));
    EXPECT_NE(ahead.Get("tune"), direct.Get("tune")) << "two renders, not one cached clip";
    EXPECT_TRUE(ahead.Get("tune")->Samples() == direct.Get("tune")->Samples());

    // A track still under way when a scene asks for it is finished then, the same clip.
    SoundLibrary midway, fresh;
    ASSERT_TRUE(midway.LoadText(tune("other", R"("pan": 0, )"), "midway", error)) << error;
    ASSERT_TRUE(fresh.LoadText(tune("other", ""), "fresh", error)) << error;
    EXPECT_TRUE(midway.RenderMusicBetweenFrames(std::chrono::steady_clock::duration::zero()));
    ASSERT_TRUE(midway.Get("other"));
    EXPECT_TRUE(midway.Get("other")->Samples() == fresh.Get("other")->Samples());
}

}  // namespace
}  // namespace engine
