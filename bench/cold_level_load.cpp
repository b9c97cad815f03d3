// A level loaded cold: the first load in a fresh process, as when a player opens the game straight
// into a level, headless on the null backend. Prints one line of milliseconds: the sprite library
// made from its definition files (a library of its own, the first in the process), the host's
// start-up (which loads the game's library), the level's first load, and a second load of the same
// level for comparison. The figures are printed, never asserted; tools/cold_level_load.sh runs it
// in fresh processes and takes medians.
//
//   bench_cold_level_load "Level 1" [SPRITE_ASSET_DIR]    (the library's folder; default: the game's)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/host/GameHost.h"
#include "engine/render/sprite_library.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A fingerprint of every sprite's triangles (FNV-1a over vertex and index bytes): two builds that
// cut the same meshes print the same one.
std::uint64_t MeshFingerprint(const engine::SpriteLibrary& library, size_t& vertices) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    vertices = 0;
    for (const std::string& name : library.Names()) {
        const engine::Mesh& mesh = library.Find(name)->mesh;
        for (const engine::MeshVertex& v : mesh.vertices) mix(&v, sizeof v);
        mix(mesh.indices.data(), mesh.indices.size() * sizeof(int));
        vertices += mesh.vertices.size();
    }
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string level = argc > 1 ? argv[1] : "Level 1";
    auto t = Clock::now();
    engine::SpriteLibrary sprites(argc > 2 ? argv[2] : NILO_DEFAULT_ASSET_DIR);
    std::string error;
    if (!sprites.LoadDirectory("sprites", error)) {
        std::fprintf(stderr, "bench_cold_level_load: %s\n", error.c_str());
        return 1;
    }
    const double libraryMs = MsSince(t);
    size_t vertices = 0;
    const std::uint64_t fingerprint = MeshFingerprint(sprites, vertices);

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
    std::printf("{\"level\": \"%s\", \"sprite_library_ms\": %.3f, \"sprites\": %zu, \"sprite_vertices\": %zu, "
                "\"mesh_fingerprint\": \"%016llx\", \"host_start_ms\": %.3f, \"first_load_ms\": %.3f, "
                "\"second_load_ms\": %.3f}\n",
                level.c_str(), libraryMs, sprites.Size(), vertices, static_cast<unsigned long long>(fingerprint),
                startMs, firstMs, secondMs);
    return 0;
}
