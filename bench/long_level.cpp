// Whether a level's cost follows its length: a shipped level and the same level made 16 times as long
// (its course objects repeated, each copy shifted by the course's length, the finish after the last),
// both played by the autoplayer for the game seconds the original takes to finish. Prints the wall
// time of whole frames per game second of each and the long one over the original (flat: 1).
//
//   bench_long_level [--keep-assets] [SCENE]      default: "Level 1"
//   (--keep-assets leaves the long level's assets in /tmp/nilo-bench-long-level-assets)
//
// The long level is written into a copy of the assets in /tmp (links to the built-in ones, the
// scene file itself rewritten) and loaded under its own name through the game's host.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/host/GameHost.h"
#include "engine/core/engine.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kCopies = 16;

struct Played {
    std::string outcome;
    double gameSeconds = 0;
    double wallSeconds = 0;
    int collected = 0, deaths = 0;
    // Where the frames' time went (the engine's own frame profile), in seconds.
    double physics = 0, frame = 0, routines = 0, late = 0, draw = 0;
};

// Plays `scene` until it is decided or `seconds` of game time have passed (negative: no limit).
Played Play(const std::string& scene, const std::string& assetDir, double seconds) {
    Played run;
    nilo::GameHost host;
    nilo::GameHostOptions options;
    options.renderMusicAhead = true;
    options.autoplay = true;
    options.assetDir = assetDir;
    options.dataDir = "/tmp/nilo-bench-long-level";  // the finish saves progress: keep it out of the player's folder
    std::string error;
    if (!host.Start(options, error)) return run.outcome = "no host: " + error, run;
    engine::Engine& engine = host.GetEngine();
    if (!host.LoadScene(scene, error)) return run.outcome = "no level: " + error, run;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 60 * 600 && !host.Recorder().Decided(); ++frame) {
        if (seconds >= 0 && engine.GetClock().time >= seconds) break;
        engine.RunFrame(kFrame);
        const engine::Engine::FrameProfile& p = engine.LastFrameProfile();
        run.physics += p.physicsNs * 1e-9;
        run.frame += p.frameNs * 1e-9;
        run.routines += p.routinesNs * 1e-9;
        run.late += p.lateNs * 1e-9;
        run.draw += p.drawNs * 1e-9;
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.gameSeconds = engine.GetClock().time;
    const nilo::RunResult& result = host.Recorder().Result();
    run.outcome = host.Recorder().Decided() ? result.outcome : "running";
    run.collected = result.collected;
    run.deaths = result.deaths;
    return run;
}

// The scene's course repeated: every object but the rig and the finish, copied kCopies times.
bool WriteLongLevel(const fs::path& from, const fs::path& to, double& courseLength) {
    std::ifstream in(from);
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) return false;
    nlohmann::json course = nlohmann::json::array(), finish, out = nlohmann::json::array();
    for (const auto& o : scene["objects"]) {
        const std::string id = o.value("id", "");
        if (id == "finish") finish = o;
        else if (o.contains("position")) course.push_back(o);
        else out.push_back(o);  // the rig and anything without a place stays once
    }
    if (finish.is_null()) return false;
    courseLength = finish["position"][0].get<double>();
    for (int copy = 0; copy < kCopies; ++copy)
        for (nlohmann::json o : course) {
            o["position"][0] = o["position"][0].get<double>() + copy * courseLength;
            if (copy > 0) o["id"] = o["id"].get<std::string>() + "_long" + std::to_string(copy);
            out.push_back(o);
        }
    finish["position"][0] = courseLength * kCopies;
    out.push_back(finish);
    scene["objects"] = out;
    std::ofstream(to) << scene.dump(1);
    return true;
}

// A copy of the assets that links to the built-in ones, with the scene's file replaced by its long form.
bool LongAssets(const std::string& scene, const fs::path& dir, double& courseLength) {
    const fs::path assets = NILO_DEFAULT_ASSET_DIR;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "scenes");
    for (const auto& e : fs::directory_iterator(assets))
        if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dir / e.path().filename(), ec);
    for (const auto& e : fs::directory_iterator(assets / "scenes"))
        if (e.path().filename() != scene + ".json") fs::create_symlink(e.path(), dir / "scenes" / e.path().filename(), ec);
    return WriteLongLevel(assets / "scenes" / (scene + ".json"), dir / "scenes" / (scene + ".json"), courseLength);
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = "Level 1";
    bool keepAssets = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--keep-assets") keepAssets = true;
        else scene = argv[i];
    const fs::path dir = "/tmp/nilo-bench-long-level-assets";
    double courseLength = 0;
    if (!LongAssets(scene, dir, courseLength)) {
        std::printf("%s: no course to repeat in its scene file\n", scene.c_str());
        return 1;
    }
    const Played first = Play(scene, "", -1);
    if (first.outcome != "finished") {
        std::printf("%s was not finished: %s\n", scene.c_str(), first.outcome.c_str());
        return 1;
    }
    // Best of three each, taken in turns, so that a busy moment of the machine hits both alike.
    double shortCost = 1e30, longCost = 1e30;
    Played shortRun, longRun;
    for (int r = 0; r < 3; ++r) {
        shortRun = Play(scene, "", first.gameSeconds);
        longRun = Play(scene, dir.string(), first.gameSeconds);
        if (longRun.gameSeconds <= 0) {
            std::printf("the long %s did not play: %s\n", scene.c_str(), longRun.outcome.c_str());
            return 1;
        }
        shortCost = std::min(shortCost, shortRun.wallSeconds / shortRun.gameSeconds);
        longCost = std::min(longCost, longRun.wallSeconds / longRun.gameSeconds);
    }
    std::printf(
        "%s: course %.1f units, %d copies; %.2f game s each (long: %s)\n"
        "  original %.3f wall ms per game s, long %.3f wall ms per game s, long/original %.2f (flat: 1)\n",
        scene.c_str(), courseLength, kCopies, first.gameSeconds, longRun.outcome.c_str(), shortCost * 1000,
        longCost * 1000, longCost / shortCost);
    // From the last run of each, ms per game second a phase of the frame (input and physics steps,
    // frame callbacks, routines and loads, late callbacks, drawing).
    for (const Played* p : {&shortRun, &longRun})
        std::printf("  %-8s %d flakes, %d deaths; ms per game s: physics %.3f  frame %.3f  routines %.3f  late %.3f  draw %.3f\n",
                    p == &shortRun ? "original" : "long", p->collected, p->deaths, p->physics * 1000 / p->gameSeconds,
                    p->frame * 1000 / p->gameSeconds, p->routines * 1000 / p->gameSeconds, p->late * 1000 / p->gameSeconds,
                    p->draw * 1000 / p->gameSeconds);
    if (!keepAssets) fs::remove_all(dir);
    return 0;
}
