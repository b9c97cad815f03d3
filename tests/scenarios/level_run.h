#pragma once
// Plays one of our level scenes headless through the real game host, as `nilo --headless` does: with
// the autoplayer, with an input script, or with no input at all. Returns what the run recorder saw.
#include <functional>
#include <optional>
#include <string>

#include "devtools/Autoplayer.h"
#include "devtools/TutorialPanelReader.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "app/host/GameHost.h"
#include "support/hosted_game.h"
#include "support/temp_dir.h"

namespace testsupport {

struct LevelRun {
    std::string scene;
    bool autoplay = false;
    std::string inputScript;  // script text; empty: none
    double maxSeconds = 120;
    unsigned seed = 1;
    std::string screenshotPath;
    long long screenshotFrame = -1;
    // With the autoplayer the tutorial's panels are answered after half a second; a slow reader's
    // seconds here (also without the autoplayer).
    double panelReadingSeconds = -1;
    // Called once the level is loaded, before its first frame: a test may change the scene here.
    std::function<void(engine::Engine&)> afterLoad;
};

struct LevelRunResult {
    nilo::RunResult report;
    int taps = 0;
    int jumps = 0;
    std::string error;
};

inline LevelRunResult PlayLevel(const LevelRun& run) {
    LevelRunResult out;
    nilo::GameHostOptions options;
    options.headless = true;
    options.offscreenPixels = !run.screenshotPath.empty();
    options.seed = run.seed;
    HostedGame game(options);  // the run may save progress: into a folder of its own
    if (!game.Started()) return out.error = game.Error(), out;
    nilo::GameHost& host = game.Host();
    engine::Engine& engine = game.Engine();
    nilo::Autoplayer* player = run.autoplay ? &nilo::InstallAutoplayer(engine) : nullptr;
    if (run.panelReadingSeconds >= 0)
        nilo::InstallTutorialPanelReader(engine, nilo::AutoplayInput::Pointer, run.panelReadingSeconds);
    else if (run.autoplay) nilo::InstallTutorialPanelReader(engine);  // the hints wait for a tap
    if (!run.inputScript.empty()) {
        engine::InputScript script;
        if (!engine::ParseInputScript(run.inputScript, "script.txt", script, out.error)) return out;
        engine::PlayInputScript(engine, std::move(script));
    }
    if (!host.LoadScene(run.scene, out.error)) return out;
    if (run.afterLoad) run.afterLoad(engine);
    nilo::RunLimits limits;
    limits.seconds = run.maxSeconds;
    limits.screenshotPath = run.screenshotPath;
    limits.screenshotFrame = run.screenshotFrame;
    const engine::DriverResult result = host.Run(limits);
    if (!result.ok) out.error = result.error;
    out.report = host.Recorder().Finish(result);
    if (player) out.taps = player->Taps(), out.jumps = player->Jumps();
    return out;
}

}  // namespace testsupport
