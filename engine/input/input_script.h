#pragma once
// Input scripts for headless runs: one command a line, at a time in seconds of unscaled game time
// since the start (the virtual clock, so a script plays the same on every run).
//
//   # comments and blank lines are skipped
//   0.50 tap 640 360            a tap (down and up in one frame) at a screen point, pixels, y down
//   0.60 down 100 200           a pointer held down there ...
//   0.90 up 100 200             ... and let go
//   1.2  tap-object "Offer 2"   a tap at the centre of the named object as a camera (or the
//                               interface) shows it at that moment
//   2.0  press Jump             a named button held down ...
//   2.1  release Jump           ... and let go
//   3.0  key Escape             a key pressed for one frame (down now, up in the next frame)
//   3.5  key-down Space         a key held down ...
//   3.7  key-up Space           ... and let go
//   4.0  pad South              a gamepad button pressed for one frame
//   4.5  pad-down RightShoulder a gamepad button held down ...
//   4.6  pad-up RightShoulder   ... and let go
//                               (South, East, West, North, Back, Start, LeftShoulder,
//                               RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
//                               LeftTrigger, RightTrigger)
//
// Times never go backwards. Names with spaces are written in double quotes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/input/key.h"

namespace engine {

enum class InputCommandKind {
    Tap, PointerDown, PointerUp, TapObject, Press, Release, KeyPress, KeyDown, KeyUp, PadPress, PadDown, PadUp
};

struct InputCommand {
    double time = 0;
    InputCommandKind kind = InputCommandKind::Tap;
    Vec2 point;        // Tap, PointerDown, PointerUp
    std::string name;  // TapObject: object name; Press, Release: button name
    Key key = Key::Unknown;
    GamepadButton pad = GamepadButton::Count;
    int line = 0;      // in the source, for messages
};

struct InputScript {
    std::string source;  // file name used in messages
    std::vector<InputCommand> commands;  // in time order
};

// Press and release lines must name a button the game knows; false with "FILE:LINE: ..." for the
// first that does not (a misspelt button would otherwise press nothing, silently).
bool CheckButtonNames(const InputScript& script, const std::function<bool(const std::string&)>& known,
                      std::string& error);

// On failure returns false with one message naming the line: "input.txt:7: unknown command 'tapp'".
bool ParseInputScript(const std::string& text, const std::string& sourceName, InputScript& out, std::string& error);
// Reads and parses a file; nullopt with the reason (unreadable file, or the bad line) on failure.
std::optional<InputScript> LoadInputScript(const std::string& path, std::string& error);

}  // namespace engine
