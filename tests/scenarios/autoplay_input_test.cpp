// The game from its first scene through the consent question, the tutorial and the first level,
// played by the autoplayer with the keyboard alone and with a gamepad alone: no pointer event in
// any frame, every panel answered through the focus (never stood in for), the strip played from the
// row keys or buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devtools/WholeGamePlayer.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "support/hosted_game.h"

namespace {

struct InputRun {
    std::set<std::string> scenes;  // every scene that was active
    int framesWithPointer = 0;
    int keyOrPadPresses = 0;
    int standIns = -1;
};

InputRun PlayIntoLevel2(nilo::AutoplayInput input) {
    InputRun run;
    nilo::GameHostOptions options;
    options.autoplay = true;
    options.wholeGame = true;
    options.autoplayInput = input;
    testsupport::HostedGame game(options);
    if (!game.Open("FirstScene")) return run;
    engine::Engine& engine = game.Engine();
    const engine::InputState& state = game.Input();
    for (int frame = 0; frame < 60 * 400 && !run.scenes.contains("Level 2"); ++frame) {
        engine.RunFrame(1.0 / 60);
        if (!state.PointerEvents().empty()) ++run.framesWithPointer;
        if (state.AnyKeyDown()) ++run.keyOrPadPresses;
        if (const engine::Scene* s = engine.ActiveScene()) run.scenes.insert(s->Name());
    }
    if (auto* player = engine::InputSystem::Of(engine)->GetFeed<nilo::WholeGamePlayer>()) run.standIns = player->StandIns();
    return run;
}

TEST(AutoplayInput, TheKeyboardAloneTakesTheGameThroughTheTutorialAndTheFirstLevel) {
    const InputRun run = PlayIntoLevel2(nilo::AutoplayInput::Keyboard);
    for (const char* scene : {"FirstScene", "Tutorial", "Level 1", "Level 2"}) EXPECT_TRUE(run.scenes.contains(scene)) << scene;
    EXPECT_EQ(run.framesWithPointer, 0);
    EXPECT_EQ(run.standIns, 0);
    EXPECT_GT(run.keyOrPadPresses, 20);
}

TEST(AutoplayInput, AGamepadAloneTakesTheGameThroughTheTutorialAndTheFirstLevel) {
    const InputRun run = PlayIntoLevel2(nilo::AutoplayInput::Gamepad);
    for (const char* scene : {"Tutorial", "Level 1", "Level 2"}) EXPECT_TRUE(run.scenes.contains(scene)) << scene;
    EXPECT_EQ(run.framesWithPointer, 0);
    EXPECT_EQ(run.standIns, 0);
    EXPECT_GT(run.keyOrPadPresses, 20);
}

}  // namespace
