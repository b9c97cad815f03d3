// libFuzzer target: arbitrary text as a scene file. Whatever it holds, the loader must refuse it
// with a message or build a scene; a built scene is then made live in the real headless game
// (every game component registered, the real templates, art and sounds) and run for a few frames.
// Nothing may crash, hang, leak or read out of bounds.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "engine/core/asset_store.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_loader.h"

namespace {

nilo::GameHost* StartGame() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Messages about bad input are expected by the thousand; they are not findings.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    static std::string dataDir = (std::filesystem::temp_directory_path() / "nilo-scene-fuzz").string();
    std::filesystem::create_directories(dataDir);
    nilo::GameHostOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    auto* host = new nilo::GameHost();  // lives for the whole run, like the game
    std::string error;
    if (!host->Start(options, error)) {
        std::fprintf(stderr, "scene fuzzer: the game does not start: %s\n", error.c_str());
        std::abort();
    }
    return host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static nilo::GameHost* host = StartGame();
    engine::Engine& game = host->GetEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::unique_ptr<engine::Scene> scene = engine::BuildSceneFromText(game.Assets(), "scenes/Fuzz.json", text, error);
    if (!scene) {
        // A refusal is one line naming the file.
        const bool namesAFile = error.rfind("scenes/", 0) == 0 || error.rfind("templates/", 0) == 0;
        if (error.empty() || error.find('\n') != std::string::npos || !namesAFile) {
            std::fprintf(stderr, "scene fuzzer: a refusal without one clear line: '%s'\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    game.AddLoadedScene(std::move(scene), engine::LoadMode::Single);
    for (int frame = 0; frame < 5; ++frame) game.RunFrame(1.0 / 60);
    return 0;
}
