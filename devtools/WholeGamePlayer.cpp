/*
 * Turns scene state into input once per Feed call: the scene's name picks the behaviour, and
 * TapButton does the tapping outside the levels. Inside a level, FollowLevel ties an Autoplayer
 * and two event subscriptions to the current LevelManager. The event handlers only record how and
 * when the level ended; a later pass of Feed acts on that record. Once the final scene has been
 * seen, Feed does nothing more than begin the device's frame.
 */
#include "devtools/WholeGamePlayer.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/object_screen_point.h"
#include "engine/input/pointer_event.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

WholeGamePlayer& InstallWholeGamePlayer(engine::Engine& engine, AutoplayerSettings levelSettings) {
    return *engine::InputSystem::Install(engine).AddFeed(std::make_unique<WholeGamePlayer>(levelSettings));
}

// The result says whether the button can be reached on screen, not whether it was pressed. Callers
// stop on true, so a visible button holds back everything after it, even while the tap interval is
// still running.
bool WholeGamePlayer::TapButton(engine::Engine& engine, engine::InputState& state, const std::string& caption) {
    engine::SceneObject* button = engine.Find(caption);
    if (!button) return false;
    engine::Vec2 at;
    std::string why;
    if (!engine::ObjectScreenPoint(*button, at, why)) return false;
    const double now = engine.GetClock().realtime;
    // A tap at 10.0 s blocks further ones until 10.5 s, yet the button still counts as present.
    if (now - lastTapAt_ < kTapInterval) return true;
    if (device_.Kind() == AutoplayInput::Pointer) {
        lastTapAt_ = now;
        constexpr int kPointer = 0;
        state.QueuePointer({engine::PointerPhase::Down, kPointer, at});
        state.QueuePointer({engine::PointerPhase::Up, kPointer, at});
        return true;
    }
    // The interval starts only when the device reports a press, so until then each frame may try
    // again.
    if (device_.PressButton(engine, state, button)) lastTapAt_ = now;
    return true;
}

void WholeGamePlayer::FollowLevel(engine::Engine& engine) {
    LevelManager* level = LevelManager::Find(engine);
    if (level == level_.Get()) return;
    // A new level (or a restart of the same one): a fresh player who has seen nothing of it yet.
    level_ = level;
    end_ = LevelEnd::None;
    levelPlayer_ = level ? std::make_unique<Autoplayer>(levelSettings_) : nullptr;
    finish_.Reset();
    lost_.Reset();
    if (!level) return;
    // Both subscriptions were reset above, so events of the previous level can no longer set end_
    // for this one.
    finish_ = level->OnLevelFinish.Subscribe([this, &engine] {
        end_ = LevelEnd::Finished;
        endedAt_ = engine.GetClock().realtime;
    });
    lost_ = level->OnLevelLost.Subscribe([this, &engine] {
        end_ = LevelEnd::Lost;
        endedAt_ = engine.GetClock().realtime;
    });
}

void WholeGamePlayer::Feed(engine::Engine& engine, engine::InputState& state) {
    device_.BeginFrame(state);
    if (reachedTheEnd_) return;
    const engine::Scene* scene = engine.ActiveScene();
    const std::string name = scene ? scene->Name() : std::string();
    if (name == GlobalParams::SCENE_FINAL) {
        reachedTheEnd_ = true;
        finalScene_ = name;
        return;
    }
    // A question the game asks before it goes on (the consent screen).
    if (TapButton(engine, state, "OK")) return;
    if (name == GlobalParams::SCENE_MAIN_MENU) {
        TapButton(engine, state, "Play");
        return;
    }
    FollowLevel(engine);
    if (!level_) return;
    const double waited = engine.GetClock().realtime - endedAt_;
    switch (end_) {
        case LevelEnd::None:
            if (levelPlayer_) levelPlayer_->Feed(engine, state);
            return;
        case LevelEnd::Finished:
            if (TapButton(engine, state, "Next") || waited < kPanelWait) return;
            end_ = LevelEnd::None;  // asked once; the request takes the level away
            ++standIns_;
            if (ZorimSceneManager::IsNextAvailible()) ZorimSceneManager::LoadNextLevel();
            else ZorimSceneManager::LoadFinalScene();
            return;
        case LevelEnd::Lost:
            if (TapButton(engine, state, "Restart") || waited < kPanelWait) return;
            end_ = LevelEnd::None;
            ++standIns_;
            // With the reference empty, FollowLevel takes the next manager it finds as new and
            // builds a fresh player.
            level_.Reset();  // the reload brings a new manager
            ZorimSceneManager::ReloadCurrentLevel();
            return;
    }
}

}  // namespace nilo
