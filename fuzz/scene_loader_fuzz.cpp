// libFuzzer target: arbitrary text as a scene file and the templates it may use. Whatever they
// hold, the loader must refuse them with one line naming a file or build a scene; a built scene is
// then made live in the real headless game (every game component registered, the real templates,
// art and sounds) and run for a few frames. Nothing may crash, hang, leak or read out of bounds.
//
// An input is a scene followed by any number of templates, each after a line of its own
// "%%template NAME"; such a template stands in for (or adds to) the game's templates for that
// input only. fuzz/make_scene_sets.py makes inputs of this shape from the shipped scenes.
#include <unistd.h>

#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

namespace fs = std::filesystem;

// An asset folder that is the game's own, except for the templates an input brings: every entry
// of the real folder is linked, and templates/ holds a link per real template, which an input's
// template replaces for that input only.
class OverlayAssets {
public:
    explicit OverlayAssets(const fs::path& real) : real_(real) {
        root_ = fs::temp_directory_path() / ("nilo-scene-fuzz-assets-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "templates");
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "templates") fs::create_symlink(e.path(), root_ / e.path().filename());
        for (const auto& e : fs::directory_iterator(real / "templates"))
            fs::create_symlink(e.path(), root_ / "templates" / e.path().filename());
        // libFuzzer ends with exit(): the folder goes with the process.
        static const fs::path made = root_;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(made, ec);
        });
    }
    const fs::path& Root() const { return root_; }

    // Puts the input's templates in place; Restore() takes them away again.
    void Put(const std::vector<std::pair<std::string, std::string>>& templates) {
        for (const auto& [name, text] : templates) {
            const fs::path file = root_ / "templates" / (name + ".json");
            fs::remove(file);
            std::ofstream(file, std::ios::binary) << text;
            written_.push_back(name);
        }
    }
    void Restore() {
        for (const std::string& name : written_) {
            const fs::path file = root_ / "templates" / (name + ".json");
            fs::remove(file);
            if (fs::exists(real_ / "templates" / (name + ".json")))
                fs::create_symlink(real_ / "templates" / (name + ".json"), file);
        }
        written_.clear();
    }

private:
    fs::path real_, root_;
    std::vector<std::string> written_;
};

bool IsTemplateName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != ' ') return false;
    return true;
}

// The scene text, and each "%%template NAME" section after it.
std::string Split(const std::string& input, std::vector<std::pair<std::string, std::string>>& templates) {
    const std::string mark = "\n%%template ";
    std::size_t at = input.find(mark);
    const std::string scene = input.substr(0, at);
    while (at != std::string::npos) {
        const std::size_t nameStart = at + mark.size();
        const std::size_t nameEnd = input.find('\n', nameStart);
        const std::size_t next = input.find(mark, nameStart);
        if (nameEnd == std::string::npos || (next != std::string::npos && nameEnd > next)) break;
        std::string name = input.substr(nameStart, nameEnd - nameStart);
        std::string text = input.substr(nameEnd + 1, next == std::string::npos ? std::string::npos : next - nameEnd - 1);
        if (IsTemplateName(name)) templates.emplace_back(std::move(name), std::move(text));
        at = next;
    }
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static nilo::GameHost* host = StartGame();
    static OverlayAssets overlay(host->GetEngine().Assets().Root());
    engine::Engine& game = host->GetEngine();
    std::vector<std::pair<std::string, std::string>> templates;
    const std::string text = Split(std::string(reinterpret_cast<const char*>(data), size), templates);
    overlay.Put(templates);
    std::string error;
    std::unique_ptr<engine::Scene> scene;
    {
        engine::AssetStore assets(overlay.Root().string());  // a fresh store: no template cached
        scene = engine::BuildSceneFromText(assets, "scenes/Fuzz.json", text, error);
    }
    overlay.Restore();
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
