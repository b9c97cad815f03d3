/*
 * Builds and owns what a run needs: the render backend, the engine with its systems, and scripted,
 * automatic or window input as the options ask. Start has to succeed before LoadScene, which uses
 * the engine without a check. When Start returns false, whatever it had already built stays in the
 * members until the destructor releases it.
 */
#include "scenes/GameHost.h"

#include "devtools/Autoplayer.h"
#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_source.h"
#include "engine/ui/ui_system.h"
#include "engine/physics/physics2d.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/runtime/run_report.h"
#include "engine/storage/data_folder.h"
#include "level/GameLayers.h"

namespace nilo {

GameHost::GameHost() = default;

GameHost::~GameHost() {
    // The engine's systems may hold the backend; the engine goes first.
    sdlInput_.reset();
    engine_.reset();
    backend_.reset();
    // The override is process-wide state, so it is undone only if this host's options asked for
    // it, and only once the engine is gone.
    if (!options_.dataDir.empty()) engine::ClearDataFolderOverride();
}

bool GameHost::Start(const GameHostOptions& options, std::string& error) {
    // Kept as a copy because the destructor needs dataDir to decide whether to clear the override.
    options_ = options;
    // Both stores live in the data folder; a run given its own folder never touches the player's.
    if (!options.dataDir.empty()) engine::SetDataFolderOverride(options.dataDir);
    if (options.headless) {
        // Without a window, only a run that asks for pixels gets the software backend; the rest
        // use the null one.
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
    GameLayers::Register();
    engine_ = std::make_unique<engine::Engine>(eo);
    // Systems run their hooks in this order each frame.
    engine::InputSystem::Install(*engine_);
    engine::UISystem::Install(*engine_);
    engine::Physics2D::Install(*engine_);
    // Receives the backend by dereference, so backend_ must already be set here.
    engine_->AddSystem<engine::RenderSystem>(*backend_);
    engine::AudioService& audio =
        engine::AudioService::Install(*engine_, options.headless ? engine::AudioOutput::Null : engine::AudioOutput::Device);
    // An audio load error stops the start even in a headless run, where the output is Null.
    if (!audio.LoadError().empty()) {
        error = audio.LoadError();
        return false;
    }
    if (!options.inputScript.empty()) {
        auto script = engine::LoadInputScript(options.inputScript, error);
        if (!script) return false;
        // The script itself is moved into the player; the host keeps just a pointer, so that
        // InputScriptErrors can ask for the errors later.
        scriptPlayer_ = &engine::PlayInputScript(*engine_, std::move(*script));
    }
    if (options.autoplay) InstallAutoplayer(*engine_);
    if (!options.headless) sdlInput_ = std::make_unique<engine::SdlInputSource>(*engine_);
    return true;
}

void GameHost::HandleWindowEvent(const void* sdlEvent) {
    // Without a window there is no input source, and the event is dropped.
    if (sdlInput_) sdlInput_->HandleEvent(sdlEvent);
}

std::vector<std::string> GameHost::InputScriptErrors() const {
    return scriptPlayer_ ? scriptPlayer_->Errors() : std::vector<std::string>{};
}

bool GameHost::LoadScene(const std::string& name, std::string& error) {
    // Reset before the load, so that anything reported while the scene loads is not wiped.
    engine::RunReport::Reset(name);
    return engine_->Loader().LoadSceneNow(name, engine::LoadMode::Single, &error) != nullptr;
}

}  // namespace nilo
