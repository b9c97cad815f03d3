// A level plays the same when it comes after other scenes, as in the whole game, as when the run
// starts in it: nothing the scenes before left behind (the clock that ran on through them, the part
// of a physics step left unspent, the direction of the last tornado's kick) reaches into its play.
// Both runs are played by the whole-game autoplayer, which meets each level as a fresh player, and
// followed frame by frame.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "app/host/RunRecorder.h"
#include "common/GlobalParams.h"
#include "engine/core/engine.h"
#include "scenes/ZorimSceneManager.h"
#include "support/hosted_game.h"

namespace {

struct Heroine {
    float x = 0, y = 0;
    bool seen = false;
    bool operator==(const Heroine&) const = default;
};

struct LevelPlay {
    std::vector<Heroine> frames;  // where she is after each frame, from the level's load to its finish
    int deaths = 0;
    int collected = 0;
    int total = 0;
    bool finished = false;
};

nilo::GameHostOptions WholeGameOptions() {
    nilo::GameHostOptions options;
    options.headless = true;
    options.autoplay = true;
    options.wholeGame = true;
    return options;
}

// Plays the level to its finish (at most three minutes of frames), from the first frame in which it
// is the game's scene: opened as the run's first scene (`--level`), or come to as the game goes on
// from where it is now.
LevelPlay PlayToTheFinish(testsupport::HostedGame& game, const std::string& level, bool first) {
    LevelPlay play;
    engine::Engine& engine = game.Engine();
    const auto there = [&] { return engine.ActiveScene() && engine.ActiveScene()->Name() == level; };
    if (first) {
        if (!game.Open(level)) return play;
    } else {
        for (int frame = 0; frame < 60 * 60 * 10 && !there(); ++frame) game.Frames(1);
        EXPECT_TRUE(there()) << "the game never came to " << level;
    }
    nilo::RunRecorder& recorder = game.Host().Recorder();
    const int finishedBefore = recorder.Result().levelsFinished, deathsBefore = recorder.Result().deaths;
    for (int frame = 0; frame < 60 * 180 && !play.finished; ++frame) {
        game.Frames(1);
        Heroine at;
        if (const engine::SceneObject* nilo = engine.Find(nilo::GlobalParams::NAME_PLAYER)) {
            const engine::Vec3 p = nilo->GetTransform().Position();
            at = {p.x, p.y, true};
        }
        play.frames.push_back(at);
        play.finished = recorder.Result().levelsFinished > finishedBefore;
    }
    const nilo::RunResult& result = recorder.Result();
    play.deaths = result.deaths - deathsBefore, play.collected = result.collected, play.total = result.total;
    return play;
}

// The level grid, looked at for 200 frames before the level's tile is tapped: the clock runs on and
// leaves part of a physics step unspent (3.33 s are not a whole number of 0.02 s steps).
void ChooseFromTheLevelGrid(testsupport::HostedGame& game, const std::string& level) {
    ASSERT_TRUE(game.Open(nilo::GlobalParams::SCENE_LEVELS_MENU));
    game.Frames(200);
    nilo::ZorimSceneManager::LoadLevelByName(level);
}

// The whole game from Level 8 on, its levels finished one after another up to the level to follow.
void PlayOnFromLevel8(testsupport::HostedGame& game, const std::string&) { ASSERT_TRUE(game.Open("Level 8")); }

struct Case {
    const char* name;
    const char* level;
    // What the game went through before the level, in the same run.
    void (*before)(testsupport::HostedGame&, const std::string& level);
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.level << " after " << c.name; }

class LevelAfterLevel : public ::testing::TestWithParam<Case> {};

TEST_P(LevelAfterLevel, PlaysFrameForFrameAsWhenTheRunStartsInIt) {
    const Case& c = GetParam();
    LevelPlay first;
    {
        testsupport::HostedGame alone(WholeGameOptions());  // one game at a time: levels share the game's singletons
        ASSERT_TRUE(alone.Started());
        first = PlayToTheFinish(alone, c.level, true);
    }
    ASSERT_TRUE(first.finished) << c.level;

    testsupport::HostedGame after(WholeGameOptions());
    ASSERT_TRUE(after.Started());
    c.before(after, c.level);
    if (HasFatalFailure()) return;
    const LevelPlay later = PlayToTheFinish(after, c.level, false);

    EXPECT_TRUE(later.finished) << c.level;
    EXPECT_EQ(later.deaths, first.deaths) << c.level;
    EXPECT_EQ(later.collected, first.collected) << c.level << " of " << first.total << " snowflakes";
    size_t differs = 0;
    while (differs < first.frames.size() && differs < later.frames.size() && first.frames[differs] == later.frames[differs])
        ++differs;
    if (differs < first.frames.size() || differs < later.frames.size()) {
        const auto at = [differs](const LevelPlay& p) {
            if (differs >= p.frames.size()) return std::string("finished");
            const Heroine& h = p.frames[differs];
            return h.seen ? "(" + std::to_string(h.x) + ", " + std::to_string(h.y) + ")" : std::string("not in play");
        };
        ADD_FAILURE() << c.level << " goes its own way at frame " << differs << " of " << first.frames.size()
                      << ": she is at " << at(later) << " after " << c.name << ", at " << at(first) << " in a run started there";
    }
}

// Level 8's tornadoes kick her an odd number of times, and Level 14 has the next tornado. Level 11
// takes its snowflakes only in the physics steps' own rhythm, and its start shows whether the player
// reads the level by the level's own clock.
const Case kCases[] = {
    {"the levels from Level 8 on", "Level 14", PlayOnFromLevel8},
    {"the level grid", "Level 11", ChooseFromTheLevelGrid},
};

INSTANTIATE_TEST_SUITE_P(Levels, LevelAfterLevel, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = std::string(info.param.level) + "_after_" + info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
