#pragma once
// The game refuses, when it loads, a level it could not play: one with a level manager but
// without the heroine or without a finish.
#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace nilo {

// Why the scene cannot be played as a level, or nullopt (also for scenes that are no level).
std::optional<std::string> CheckPlayableLevel(const engine::Scene& scene);

}  // namespace nilo
