#include "scenes/GameHost.h"

#include "engine/core/scene_loader.h"
#include "engine/render/render_backend.h"
#include "engine/runtime/run_report.h"

namespace nilo {

GameHost::GameHost() = default;

GameHost::~GameHost() {
    // The engine's systems may hold the backend; the engine goes first.
    engine_.reset();
    backend_.reset();
}

bool GameHost::Start(const GameHostOptions& options, std::string& error) {
    options_ = options;
    if (options.headless) {
        backend_ = options.offscreenPixels ? engine::CreateSoftwareBackend(options.width, options.height)
                                           : engine::CreateNullBackend(options.width, options.height);
    } else {
        engine::WindowOptions w;
        w.width = options.width;
        w.height = options.height;
        backend_ = engine::CreateWindowBackend(w, error);
        if (!backend_) return false;
    }
    engine::EngineOptions eo;
    eo.assetDir = options.assetDir;
    eo.seed = options.seed;
    engine_ = std::make_unique<engine::Engine>(eo);
    return true;
}

bool GameHost::LoadScene(const std::string& name, std::string& error) {
    engine::RunReport::Reset(name);
    return engine_->Loader().LoadSceneNow(name, engine::LoadMode::Single, &error) != nullptr;
}

}  // namespace nilo
