#pragma once
// What a run has come to, filled in by the game as it plays and printed by the headless driver as the
// one JSON result line. Keys of that line are stable: scripts and benchmarks read them.
#include <string>

namespace engine {

struct RunReport {
    std::string scene;
    std::string outcome = "running";  // "finished", "lost" or "running"
    int stars = 0;
    int deaths = 0;
    int collected = 0;
    int total = 0;
    double gameSeconds = 0;
    long long frames = 0;
    long long wallMs = 0;

    std::string ToJsonLine() const;
    bool Decided() const { return outcome != "running"; }

    // The report of the running game (one per process).
    static RunReport& Current();
    static void Reset(const std::string& sceneName);
};

}  // namespace engine
