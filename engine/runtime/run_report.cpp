/*
 * Turns the figures of a run into one JSON line and holds the single report they are gathered in.
 */
#include "engine/runtime/run_report.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string RunReport::ToJsonLine() const {
    // The ordered variant keeps the keys in the order they are added.
    nlohmann::ordered_json j;
    j["scene"] = scene;
    j["outcome"] = outcome;
    j["stars"] = stars;
    j["deaths"] = deaths;
    j["collected"] = collected;
    j["total"] = total;
    // Rounded to milliseconds: 12.3456 becomes 12346, then 12.346.
    j["game_seconds"] = static_cast<double>(static_cast<long long>(gameSeconds * 1000 + 0.5)) / 1000.0;
    j["frames"] = frames;
    j["wall_ms"] = wallMs;
    return j.dump();
}

RunReport& RunReport::Current() {
    static RunReport report;
    return report;
}

void RunReport::Reset(const std::string& sceneName) {
    Current() = RunReport{};
    Current().scene = sceneName;
}

}  // namespace engine
