/*
 * Feeds a parsed script into the input queue, frame by frame. Each Feed first queues the releases
 * owed from one-frame key and pad presses, then runs every command whose time has come, in script
 * order. Commands go through the same Queue calls as other input, so they take effect when
 * InputState applies its queue. A command that cannot be carried out is logged and recorded, and
 * the script goes on.
 */
#include "engine/input/input_script_player.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/input/object_screen_point.h"

namespace engine {

namespace {
// Summing 1/60 s frames drifts by far less than this; a command at 0.5 s still lands on frame 30.
constexpr double kTimeTolerance = 1e-6;
// Scripted taps use the mouse's pointer id, like a click in the window.
constexpr int kScriptPointer = 0;
}  // namespace

void InputScriptPlayer::Feed(Engine& engine, InputState& state) {
    // Releases must come before this frame's commands. If Space was pressed last frame and is due
    // again now, up then down makes a fresh press; the other way round, the down would be ignored
    // as a repeat and the up would end the hold.
    for (Key k : pendingKeyUps_) state.QueueKey(k, false);
    pendingKeyUps_.clear();
    for (GamepadButton b : pendingPadUps_) state.QueueGamepadButton(b, false);
    pendingPadUps_.clear();
    const double now = engine.GetClock().unscaledTime;
    // A loop, because a long frame can make several commands due at once. A command between two
    // frames waits for the later one: at 60 frames a second, 0.51 s runs on frame 31, at about
    // 0.517 s.
    while (next_ < script_.commands.size() && script_.commands[next_].time <= now + kTimeTolerance)
        Run(script_.commands[next_++], engine, state);
}

void InputScriptPlayer::Run(const InputCommand& c, Engine& engine, InputState& state) {
    switch (c.kind) {
        case InputCommandKind::Tap:
            // Both events land in one batch, so the tap is seen as a pointer down this frame
            // although no pointer is held once the batch is applied.
            state.QueuePointer({PointerPhase::Down, kScriptPointer, c.point});
            state.QueuePointer({PointerPhase::Up, kScriptPointer, c.point});
            return;
        case InputCommandKind::PointerDown: state.QueuePointer({PointerPhase::Down, kScriptPointer, c.point}); return;
        case InputCommandKind::PointerUp: state.QueuePointer({PointerPhase::Up, kScriptPointer, c.point}); return;
        case InputCommandKind::TapObject: {
            // Looked up at the moment the command runs, so the object may appear or move at any
            // time before that.
            SceneObject* object = engine.Find(c.name);
            if (!object) return Fail(c, "tap-object " + QuotedText(c.name) + ": no active object of that name");
            Vec2 at;
            std::string why;
            if (!ObjectScreenPoint(*object, at, why)) return Fail(c, "tap-object " + QuotedText(c.name) + ": " + why);
            state.QueuePointer({PointerPhase::Down, kScriptPointer, at});
            state.QueuePointer({PointerPhase::Up, kScriptPointer, at});
            return;
        }
        case InputCommandKind::Press: state.QueueVirtualPress(c.name); return;
        case InputCommandKind::Release: state.QueueVirtualRelease(c.name); return;
        case InputCommandKind::KeyPress:
            state.QueueKey(c.key, true);
            // The release waits for the next Feed, which keeps the key held for the whole of this
            // frame.
            pendingKeyUps_.push_back(c.key);
            return;
        case InputCommandKind::KeyDown: state.QueueKey(c.key, true); return;
        case InputCommandKind::KeyUp: state.QueueKey(c.key, false); return;
        case InputCommandKind::PadPress:
            state.QueueGamepadButton(c.pad, true);
            pendingPadUps_.push_back(c.pad);
            return;
        case InputCommandKind::PadDown: state.QueueGamepadButton(c.pad, true); return;
        case InputCommandKind::PadUp: state.QueueGamepadButton(c.pad, false); return;
    }
}

void InputScriptPlayer::Fail(const InputCommand& c, const std::string& message) {
    std::string line = script_.source + ":" + std::to_string(c.line) + ": " + message;
    Log::Error(line);
    errors_.push_back(std::move(line));
}

InputScriptPlayer& PlayInputScript(Engine& engine, InputScript script) {
    // The player is handed over to the input system, so the returned reference is good only as
    // long as that system keeps the feed.
    return *InputSystem::Install(engine).AddFeed(std::make_unique<InputScriptPlayer>(std::move(script)));
}

}  // namespace engine
