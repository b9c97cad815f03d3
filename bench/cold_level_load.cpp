// A level loaded cold: the first load in a fresh process, as when a player opens the game straight
// into a level, headless on the null backend. Prints one line of milliseconds: the sprite library
// made from its definition files (a library of its own, the first in the process), the host's
// start-up (which loads the game's library), the level's first load, and a second load of the same
// level for comparison. The figures are printed, never asserted; tools/cold_level_load.sh runs it
// in fresh processes and takes medians.
//
//   bench_cold_level_load "Level 1"
#include <chrono>
#include <cstdio>
#include <string>

#include "app/host/GameHost.h"
#include "engine/render/sprite_library.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

int main(int argc, char** argv) {
    const std::string level = argc > 1 ? argv[1] : "Level 1";
    auto t = Clock::now();
    engine::SpriteLibrary sprites(NILO_DEFAULT_ASSET_DIR);
    std::string error;
    if (!sprites.LoadDirectory("sprites", error)) {
        std::fprintf(stderr, "bench_cold_level_load: %s\n", error.c_str());
        return 1;
    }
    const double libraryMs = MsSince(t);

    nilo::GameHost host;
    nilo::GameHostOptions options;
    options.dataDir = "/tmp/nilo-bench-cold-load";  // the stores write their records: not the player's folder
    t = Clock::now();
    if (!host.Start(options, error)) {
        std::fprintf(stderr, "bench_cold_level_load: %s\n", error.c_str());
        return 1;
    }
    const double startMs = MsSince(t);
    t = Clock::now();
    if (!host.LoadScene(level, error)) {
        std::fprintf(stderr, "bench_cold_level_load: %s: %s\n", level.c_str(), error.c_str());
        return 1;
    }
    const double firstMs = MsSince(t);
    t = Clock::now();
    host.LoadScene(level, error);
    const double secondMs = MsSince(t);
    std::printf("{\"level\": \"%s\", \"sprite_library_ms\": %.3f, \"sprites\": %zu, \"host_start_ms\": %.3f, "
                "\"first_load_ms\": %.3f, \"second_load_ms\": %.3f}\n",
                level.c_str(), libraryMs, sprites.Size(), startMs, firstMs, secondMs);
    return 0;
}
