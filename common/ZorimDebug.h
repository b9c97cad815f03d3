#pragma once
// The one sink for the game's debug trace lines; silent in release builds.
#include <string>

#include "engine/core/log.h"

namespace nilo {

struct ZorimDebug {
    static void Debug(const std::string& message) { engine::Log::Trace(message); }
};

// Booleans in trace lines read "True"/"False".
inline const char* BoolText(bool v) { return v ? "True" : "False"; }

}  // namespace nilo
