#pragma once
// Plays the whole game the way a person would, for headless runs from the first scene: it lets the
// start scene go on (or answers a consent question with "OK"), plays each level with the level
// autoplayer, taps "Next" on the win panel and "Restart" on the lose panel, taps "Play" in the main
// menu, and has reached the end once the final scene shows. It acts only through taps of the
// buttons a person sees, found by their captions, or with the keyboard or a gamepad through the
// focus moves and presses that reach them (PlayerDevice).
//
// Until the in-level panels exist nothing follows a finish or a loss on screen; then, after waiting
// for the panel a little, it does what the panel's button would: the next level (or the final scene
// after the last one), or the level again.
#include <memory>
#include <string>

#include "devtools/Autoplayer.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"
#include "engine/input/input_system.h"

namespace nilo {

class LevelManager;

class WholeGamePlayer : public engine::InputFeed {
public:
    // Real seconds it waits for a panel's button before standing in for it.
    static constexpr double kPanelWait = 2.0;
    // Real seconds between two taps of interface buttons.
    static constexpr double kTapInterval = 0.5;

    explicit WholeGamePlayer(AutoplayerSettings levelSettings = {})
        : levelSettings_(levelSettings), device_(levelSettings.input) {}

    void Feed(engine::Engine& engine, engine::InputState& state) override;

    bool ReachedTheEnd() const { return reachedTheEnd_; }
    const std::string& FinalScene() const { return finalScene_; }
    // How often it stood in for a panel's button that never came.
    int StandIns() const { return standIns_; }

private:
    enum class LevelEnd { None, Finished, Lost };
    void FollowLevel(engine::Engine& engine);
    // Taps the active object of that name if the screen shows it; false when it does not.
    bool TapButton(engine::Engine& engine, engine::InputState& state, const std::string& caption);

    AutoplayerSettings levelSettings_;  // for the player of each level
    PlayerDevice device_;               // for the buttons of the screens around the levels
    std::unique_ptr<Autoplayer> levelPlayer_;
    engine::Ref<LevelManager> level_;
    engine::Subscription finish_, lost_;
    LevelEnd end_ = LevelEnd::None;
    double endedAt_ = 0;
    double lastTapAt_ = -1e9;
    bool reachedTheEnd_ = false;
    int standIns_ = 0;
    std::string finalScene_;
};

// Adds a whole-game player to the engine's input (installing the input system if needed).
WholeGamePlayer& InstallWholeGamePlayer(engine::Engine& engine, AutoplayerSettings levelSettings = {});

}  // namespace nilo
