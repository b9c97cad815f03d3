// nilo: starts the game in a window, or runs it headless for tests, benchmarks and scripts.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/core/asset_folder.h"
#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/runtime/drivers.h"
#include "app/host/AssetCheck.h"
#include "app/host/GameHost.h"
#include "scenes/SceneManagerData.h"

namespace {

struct CommandLine {
    bool headless = false;
    std::string scene;
    int level = -1;
    double seconds = -1;
    long long frames = -1;
    bool autoplay = false;
    std::string autoplaySkill = "expert";
    std::string autoplayInput = "pointer";
    std::string input;
    std::string dataDir;
    unsigned seed = 1;
    std::string screenshot;
    long long screenshotFrame = -1;
    bool listScenes = false;
    bool checkAssets = false;
    std::string size;  // empty: 1280x720 headless; a window fits the display or reopens as left
    bool trace = false;
    bool tester = false;
    std::string audioOut;
};

// Exit statuses, listed in --help and the man page.
constexpr int kExitRefused = 2;        // a bad command line or assets, or the run could not go on
constexpr int kExitNotSaved = 3;       // the run went on, but its progress could not be saved
constexpr int kExitDataFolderInUse = 4;  // another copy of the game holds the data folder

int Fail(const std::string& message, int status = kExitRefused) {
    std::fprintf(stderr, "nilo: %s\n", message.c_str());
    return status;
}

// "WIDTHxHEIGHT" and nothing else, each from 64 to 8192.
bool ParseSize(const std::string& text, int& w, int& h) {
    // For "1280x720" the first read stops at the 'x' and the second must end exactly at the end of
    // the text, so "1280x720p" is refused. Both w and h may already be overwritten when this
    // returns false.
    const char* end = text.data() + text.size();
    auto [afterW, errW] = std::from_chars(text.data(), end, w);
    // The test against end comes before the dereference, since a text such as "1280" leaves
    // nothing to look at.
    if (errW != std::errc() || afterW == end || *afterW != 'x') return false;
    auto [afterH, errH] = std::from_chars(afterW + 1, end, h);
    return errH == std::errc() && afterH == end && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

// A run's length in game seconds: a number from 0 to a week. "nan" and "inf" pass CLI11's number
// checks and would switch the limit off.
const CLI::Validator kRunSeconds(
    [](std::string& text) -> std::string {
        double v = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        // The ptr test refuses trailing text: "60s" parses as 60 but stops at the 's'. The upper
        // bound is 7 * 24 * 3600 = 604800, the number in the message.
        if (ec != std::errc() || ptr != end || !std::isfinite(v) || v < 0 || v > 7 * 24 * 3600.0)
            return "expected a number of seconds from 0 to 604800, got '" + text.substr(0, 32) + "'";
        return {};
    },
    "SECONDS");

// A frame count: a whole number up to a week of frames. CLI11 takes numbers beyond 64 bits without
// a word (and a run that never ends).
constexpr long long kMaxFrames = 7LL * 24 * 3600 * 60;
CLI::Validator FrameCount(long long least) {
    return CLI::Validator(
        [least](std::string& text) -> std::string {
            long long v = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, v);
            if (ec != std::errc() || ptr != end || v < least || v > kMaxFrames)
                return "expected a whole number of frames from " + std::to_string(least) + " to " +
                       std::to_string(kMaxFrames) + ", got " + engine::QuotedText(text);
            return {};
        },
        "FRAMES");
}

// An empty value would mean "the default" for some options and something else for others
// (--data-dir "" was the current folder's parent's...): it is refused everywhere.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "expected a value, got an empty one" : ""; }, "");

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    CLI::App app{"Nilo: keep the heroine's path open, one platform at a time."};
    app.add_flag(
        "--headless", cl.headless,
        "Run without a window, on a virtual clock of 60 frames a second; prints one JSON line at the end");
    auto* sceneOpt =
        app.add_option("--scene", cl.scene,
                       "Start in the scene of this name (default: FirstScene, the catalogue's first, which goes "
                       "on to the last opened level; see --list-scenes)");
    auto* levelOpt =
        app.add_option("--level", cl.level, "Start in the scene at this catalogue index (see --list-scenes)")
            ->excludes(sceneOpt);
    auto* secondsOpt = app.add_option("--seconds", cl.seconds,
                                      "Stop after this many seconds of game time (headless default: when the "
                                      "level is decided, at most 600)")
                           ->check(kRunSeconds);
    app.add_option("--frames", cl.frames, "Stop after this many frames")->check(FrameCount(0))->excludes(secondsOpt);
    app.add_flag("--autoplay", cl.autoplay,
                 "Let the autoplayer play, through the same taps and jumps as a person");
    auto* skillOpt = app.add_option("--autoplay-skill", cl.autoplaySkill,
                                    "How well the autoplayer plays: expert (at once, exactly), human (0.25 s late, "
                                    "taps a few pixels off, jumps up to 50 ms off) or beginner (0.45 s late)")
                         ->check(CLI::IsMember({"expert", "human", "beginner"}));
    auto* inputOpt = app.add_option("--autoplay-input", cl.autoplayInput,
                                    "What the autoplayer plays with: pointer (taps), keyboard (focus moves and "
                                    "presses in the menus, row keys, the jump key) or gamepad (D-pad and South in "
                                    "the menus, row buttons, the jump button)")
                         ->check(CLI::IsMember({"pointer", "keyboard", "gamepad"}));
    app.add_option("--input", cl.input, "Play this input script (headless runs)")->check(kNotEmpty)->check(CLI::ExistingFile);
    app.add_option("--data-dir", cl.dataDir,
                   "Folder for both saved progress and preferences (default: progress in ~/.local/share/nilo, "
                   "preferences in ~/.config/nilo)")
        ->check(kNotEmpty);
    app.add_option("--seed", cl.seed, "Seed of the game's random generator (default 1)")->check(kNotEmpty);
    auto* shot =
        app.add_option("--screenshot", cl.screenshot, "Write a PNG of one frame; a headless run ends there")
            ->check(kNotEmpty);
    app.add_option("--screenshot-frame", cl.screenshotFrame, "Frame to capture (default 1)")->needs(shot)
        ->check(FrameCount(1));
    app.add_flag("--list-scenes", cl.listScenes, "Print the scene catalogue and exit");
    app.add_flag("--check-assets", cl.checkAssets,
                 "Load every asset the scene catalogue reaches, print each fault on a line of its own and exit "
                 "(status 2 when there is any)");
    app.add_option(
        "--size", cl.size,
        "WIDTHxHEIGHT in pixels: the framebuffer (default 1280x720), or the window for this run only")
        ->check(kNotEmpty);
    app.add_option("--audio-out", cl.audioOut, "Write the mixed sound of the run to a 16-bit stereo WAV file")
        ->check(kNotEmpty);
    app.add_flag("--tester", cl.tester,
                 "Let the tester panel open (Ctrl+Shift+T, or five quick taps on the main menu's version line); "
                 "finished levels are not saved while one of its switches is on");
    app.add_flag("--trace", cl.trace, "Print the game's debug trace (development builds)");
    app.set_version_flag("--version", std::string("nilo ") + NILO_VERSION, "Print the version and exit");
    app.footer(
        "Without --size the window fits the screen and reopens as it was left; F11 toggles full screen.\n"
        "NILO_ASSETS=DIR reads the game's assets from DIR instead of beside the program.\n"
        "One copy of the game at a time uses a data folder: a second one started on it says so and exits.\n"
        "Exit status: 0 when the run went as asked; otherwise a one-line reason on stderr and\n"
        "  2  a bad command line or assets, or a run that could not go on\n"
        "  3  progress of the run could not be saved (the result line still comes first)\n"
        "  4  the data folder is in use by another copy of the game");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        return Fail(what + " (see nilo --help)");
    }
    engine::Log::SetTraceEnabled(cl.trace);

    nilo::GameHostOptions ho;
    ho.headless = cl.headless;
    ho.offscreenPixels = !cl.screenshot.empty();
    ho.dataDir = cl.dataDir;
    ho.seed = cl.seed;
    ho.inputScript = cl.input;
    ho.autoplay = cl.autoplay;
    ho.tester = cl.tester;
    if (skillOpt->count() > 0 && !cl.autoplay) return Fail("--autoplay-skill needs --autoplay");
    ho.autoplaySkill = nilo::AutoplaySkill::Parse(cl.autoplaySkill).value_or(nilo::SkillLevel::Expert);
    if (inputOpt->count() > 0 && !cl.autoplay) return Fail("--autoplay-input needs --autoplay");
    ho.autoplayInput = nilo::ParseAutoplayInput(cl.autoplayInput).value_or(nilo::AutoplayInput::Pointer);
    // Autoplay with no scene named plays the whole game, from the first scene to the final one.
    ho.wholeGame = cl.autoplay && cl.scene.empty() && cl.level < 0;
    // A player's game (and a whole game played headless) will want most tracks: they are rendered
    // ahead, off the frame's thread. A run of one scene renders only its own, when it loads.
    ho.renderMusicAhead = !cl.headless || ho.wholeGame;
    // A headless run that records nothing is heard by nobody: its music is never synthesised.
    ho.unheard = cl.headless && cl.audioOut.empty();
    if (!cl.size.empty() && !ParseSize(cl.size, ho.width, ho.height))
        return Fail("--size: expected WIDTHxHEIGHT, got '" + cl.size + "'");
    if (cl.size.empty() && !cl.headless) ho.width = ho.height = 0;
    if (!cl.input.empty() && !cl.headless) return Fail("--input needs --headless");
    if (!cl.screenshot.empty() && cl.screenshotFrame < 0) cl.screenshotFrame = 1;
    // Refused now rather than after the whole run: the picture is written over nothing but a file.
    if (!cl.screenshot.empty())
        if (auto refused = engine::RefusedWriteTarget(cl.screenshot)) return Fail("--screenshot: " + *refused);

    nilo::GameHost host;
    std::string error;
    // The catalogue is read before anything opens, so a bad one is reported at once.
    nilo::SceneManagerData catalogue;
    const engine::AssetFolderSearch& assets = engine::AssetFolder();
    if (assets.found.empty()) return Fail(engine::DescribeMissingAssets(assets));
    if (cl.checkAssets) {
        const std::vector<std::string> faults = nilo::CheckAllAssets(assets.found.string());
        for (const std::string& fault : faults) std::fprintf(stderr, "nilo: %s\n", fault.c_str());
        std::printf("%s: %zu fault%s\n", assets.found.string().c_str(), faults.size(), faults.size() == 1 ? "" : "s");
        return faults.empty() ? 0 : kExitRefused;
    }
    if (!nilo::SceneManagerData::Load(assets.found.string(), catalogue, error)) return Fail(error);
    {
        // A broken copy of the game is named now, not found as a level that never loads.
        engine::AssetStore store(assets.found.string());
        if (const auto faults = nilo::CheckStartAssets(store, catalogue); !faults.empty()) return Fail(faults.front());
    }
    if (cl.listScenes) {
        for (size_t i = 0; i < catalogue.sceneList.size(); ++i)
            std::printf("%zu\t%s\t%s\n", i, nilo::SceneTypeName(catalogue.sceneList[i].sceneType),
                        catalogue.sceneList[i].scene.sceneName.c_str());
        return 0;
    }
    if (sceneOpt->count() > 0 && cl.scene.empty()) return Fail("--scene: expected a scene name (see --list-scenes)");
    std::string sceneName = cl.scene;
    if (levelOpt->count() > 0) {
        if (!catalogue.IsValidIndex(cl.level))
            return Fail("--level " + std::to_string(cl.level) + ": the catalogue has " +
                        std::to_string(catalogue.sceneList.size()) + " entries (see --list-scenes)");
        sceneName = catalogue.sceneList[cl.level].scene.sceneName;
    }
    // As on a player's phone: the first scene, which goes on to the last opened level.
    if (sceneName.empty()) sceneName = catalogue.sceneList.empty() ? "FirstScene" : catalogue.sceneList[0].scene.sceneName;

    if (!host.Start(ho, error)) return Fail(error, host.DataFolderInUse() ? kExitDataFolderInUse : kExitRefused);
    engine::AudioService* audio = engine::AudioService::Of(host.GetEngine());
    if (!cl.audioOut.empty() && !(audio && audio->StartRecording(cl.audioOut, error)))
        return Fail("--audio-out: " + (audio ? error : std::string("the game has no audio")));
    if (!host.LoadScene(sceneName, error)) return Fail(error);

    nilo::RunLimits limits;
    limits.frames = cl.frames;
    limits.seconds = cl.seconds;
    limits.screenshotPath = cl.screenshot;
    limits.screenshotFrame = cl.screenshotFrame;
    // Unbounded headless runs end at the screenshot, or after ten minutes of game time (half an hour
    // for the whole game) if nothing decides them.
    if (cl.headless && limits.frames < 0 && limits.seconds < 0) {
        if (limits.screenshotFrame > 0) limits.frames = limits.screenshotFrame;
        else limits.seconds = ho.wholeGame ? 1800 : 600;
    }
    const engine::DriverResult result = host.Run(limits);
    // The file is completed before the result line, so a script that reads the line finds it whole.
    if (!cl.audioOut.empty() && !audio->StopRecording(error)) return Fail("--audio-out: " + error);
    const nilo::RunResult& report = host.Recorder().Finish(result);
    if (cl.headless) {
        std::fflush(stderr);
        std::printf("%s\n", report.ToJsonLine().c_str());
        std::fflush(stdout);
    }
    if (!result.ok) return Fail(result.error);
    // A script line that could not be played means the run was not the one asked for.
    // Each was logged as it happened; the reason names the file without saying them again.
    if (auto errors = host.InputScriptErrors(); !errors.empty())
        return Fail("the input script was not played as written: " + std::to_string(errors.size()) + " line" +
                    (errors.size() == 1 ? "" : "s") + " could not be played (said above)");
    if (auto notSaved = host.SaveFailure()) return Fail("progress was not saved: " + *notSaved, kExitNotSaved);
    return 0;
}
