#pragma once
// The real game host, started as `nilo --headless` starts it, over a data folder of the test's own
// (never the player's): the set-up that tests of whole scenes share, written once.
#include <gtest/gtest.h>

#include <string>

#include "app/host/GameHost.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "level/LevelManager.h"
#include "support/temp_dir.h"

namespace testsupport {

class HostedGame {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // Starts the host with these options; with no data folder given, it gets one of its own.
    explicit HostedGame(nilo::GameHostOptions options = {}) {
        if (options.dataDir.empty()) options.dataDir = data_.Path();
        started_ = host_.Start(options, error_);
        EXPECT_TRUE(started_) << error_;
    }
    HostedGame(const HostedGame&) = delete;
    HostedGame& operator=(const HostedGame&) = delete;

    // Loads a scene by name; false (and a failed expectation naming the scene) when it cannot.
    bool Open(const std::string& scene) {
        if (!started_) return false;
        std::string error;
        const bool ok = host_.LoadScene(scene, error);
        EXPECT_TRUE(ok) << scene << ": " << error;
        return ok;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_.GetEngine().RunFrame(kFrame);
    }
    // Runs frames, at most `maxFrames`, until the loaded level's run is under way (its opening
    // done); false when it never got there.
    bool UntilLevelStart(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !LevelStarted(); ++i) host_.GetEngine().RunFrame(kFrame);
        return LevelStarted();
    }

    bool Started() const { return started_; }
    const std::string& Error() const { return error_; }
    nilo::GameHost& Host() { return host_; }
    engine::Engine& Engine() { return host_.GetEngine(); }
    // Where keys, buttons and pointer events are queued as a person's would be.
    engine::InputState& Input() { return engine::InputSystem::Of(host_.GetEngine())->State(); }
    // The folder the host keeps its stores in: the test's own, or the one it was given.
    const std::string& DataDir() const { return host_.Options().dataDir; }

private:
    static bool LevelStarted() { return nilo::LevelManager::singleton && nilo::LevelManager::singleton->IsLevelStart(); }

    TempDir data_;  // before the host, so the folder outlives everything that writes to it
    nilo::GameHost host_;
    std::string error_;
    bool started_ = false;
};

}  // namespace testsupport
