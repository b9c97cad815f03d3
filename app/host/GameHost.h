#pragma once
// Everything a running game needs around the engine: the drawing backend, the engine with its systems
// in frame order, the stores' folder and the seed. The app, the scenario tests and the benchmarks all
// start the game through it, so they run the same game.
#include <memory>
#include <optional>
#include <string>

#include "devtools/AutoplaySkill.h"
#include "devtools/PlayerDevice.h"

#include "app/host/RunRecorder.h"
#include "engine/core/engine.h"
#include "engine/runtime/drivers.h"

#include <vector>

namespace engine {
class RenderBackend;
class SdlInputSource;
class InputScriptPlayer;
class DataFolderLock;
}  // namespace engine

namespace nilo {

class WholeGamePlayer;

struct GameHostOptions {
    bool headless = true;
    bool offscreenPixels = false;  // headless with a software framebuffer (screenshots)
    int width = 1280;  // a window with no size (0) opens as it was left, or fitted to the display
    int height = 720;
    std::string dataDir;      // empty: the player's data folder
    std::string assetDir;     // empty: the built-in assets
    unsigned seed = 1;
    std::string inputScript;  // headless input script file
    bool autoplay = false;
    SkillLevel autoplaySkill = SkillLevel::Expert;
    AutoplayInput autoplayInput = AutoplayInput::Pointer;  // the device the autoplayer plays with
    // With autoplay: play the whole game from the first scene to the final scene.
    bool wholeGame = false;
    bool tester = false;  // the tester panel may open (nilo --tester)
    // Synthesised music is rendered on a background thread from the start, so that no level's
    // start renders its track on the frame's thread (the game itself; tests leave it off).
    bool renderMusicAhead = false;
    // Nobody hears the run (headless, no recording): music is made as silent clips of its length,
    // with no note synthesised; sounds still start, run and end as they would be heard.
    bool unheard = false;
};

// When a run ends besides its own decision (headless) or the window being closed.
struct RunLimits {
    double seconds = -1;        // game seconds headless, real seconds in a window; -1: no limit
    long long frames = -1;      // -1: no limit
    std::string screenshotPath; // a PNG of frame screenshotFrame
    long long screenshotFrame = -1;
};

class GameHost {
public:
    GameHost();
    ~GameHost();
    // False with a one-line reason (no display, a bad input script, another copy of the game on the
    // data folder: DataFolderInUse(), ...).
    bool Start(const GameHostOptions& options, std::string& error);
    bool DataFolderInUse() const { return dataFolderInUse_; }
    // Why some progress of this run was not saved (the first failure), or nullopt when all was.
    std::optional<std::string> SaveFailure() const;
    engine::Engine& GetEngine() { return *engine_; }
    engine::RenderBackend* Backend() { return backend_.get(); }
    const GameHostOptions& Options() const { return options_; }
    // Loads a scene by name now, replacing the loaded scenes; a new run is recorded from here.
    bool LoadScene(const std::string& name, std::string& error);
    // Runs frames until a limit, the window is closed, or (headless) the run is decided.
    engine::DriverResult Run(const RunLimits& limits);
    RunRecorder& Recorder() { return *recorder_; }
    // Window events go to the input system (window runs only).
    void HandleWindowEvent(const void* sdlEvent);
    // Lines of the input script that could not be played (a tap on an object nobody shows).
    std::vector<std::string> InputScriptErrors() const;

private:
    GameHostOptions options_;
    std::unique_ptr<engine::RenderBackend> backend_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<RunRecorder> recorder_;
    WholeGamePlayer* wholeGamePlayer_ = nullptr;
    std::unique_ptr<engine::SdlInputSource> sdlInput_;
    engine::InputScriptPlayer* scriptPlayer_ = nullptr;
    bool rememberWindow_ = false;
    // Held from Start for as long as the host lives: one game per data folder.
    std::shared_ptr<engine::DataFolderLock> dataFolderLock_;
    bool dataFolderInUse_ = false;
};

}  // namespace nilo
