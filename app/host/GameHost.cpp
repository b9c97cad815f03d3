#include "app/host/GameHost.h"

#include "ads/AdvertFront.h"
#include "app/host/AssetCheck.h"
#include "app/host/InstallSystems.h"
#include "engine/audio/audio_service.h"
#include "app/host/PlayableLevel.h"
#include "devtools/AdWatcher.h"
#include "devtools/TesterPanelOpener.h"
#include "devtools/TutorialPanelReader.h"
#include "devtools/Autoplayer.h"
#include "devtools/WholeGamePlayer.h"
#include "engine/core/asset_store.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/input/input_system.h"
#include "engine/input/sdl_input_source.h"
#include "engine/render/render_backend.h"
#include "engine/render/sprite_assets.h"
#include "engine/runtime/window_memory.h"
#include "common/GlobalParams.h"
#include "engine/core/data_folder.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/preferences_folder.h"
#include "engine/storage/preferences_service.h"
#include "engine/storage/save_failures.h"
#include "scenes/ZorimSceneManager.h"
#include "ui/SaveFailureNotice.h"

namespace nilo {

GameHost::GameHost() = default;

GameHost::~GameHost() {
    if (rememberWindow_ && backend_ && engine_)
        engine::RememberWindow(*backend_, engine::PreferencesService::Of(*engine_).Folder());
    // The engine's systems may hold the backend; the engine goes first.
    sdlInput_.reset();
    recorder_.reset();
    engine_.reset();
    backend_.reset();
}

bool GameHost::Start(const GameHostOptions& options, std::string& error) {
    options_ = options;
    // Before anything reads the stores: what a second copy read would be written back over the
    // first one's progress.
    const std::filesystem::path dataFolder =
        options.dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(options.dataDir);
    engine::DataFolderLock::Result lock = engine::DataFolderLock::Acquire(dataFolder);
    if (lock.status == engine::DataFolderLock::Status::InUse) {
        dataFolderInUse_ = true;
        error = lock.reason;
        return false;
    }
    // A folder that cannot be locked cannot be saved in either; the failed saves say so.
    dataFolderLock_ = std::move(lock.lock);
    if (options.headless) {
        backend_ = options.offscreenPixels ? engine::CreateSoftwareBackend(options.width, options.height)
                                           : engine::CreateNullBackend(options.width, options.height);
    } else {
        engine::WindowOptions w;
        w.title = "Nilo";
        w.appId = NILO_APP_ID;
        w.width = options.width;
        w.height = options.height;
        // A size asked for is a one-off; otherwise the window reopens as the player left it.
        rememberWindow_ = options.width <= 0 || options.height <= 0;
        const std::filesystem::path configFolder =
            options.dataDir.empty() ? engine::DefaultConfigFolder() : std::filesystem::path(options.dataDir);
        backend_ = rememberWindow_ ? engine::OpenRememberedWindow(w, engine::PreferencesFolder(configFolder, dataFolder), error)
                                   : engine::CreateWindowBackend(w, error);
        if (!backend_) return false;
    }
    engine::EngineOptions eo;
    eo.assetDir = options.assetDir;
    // Saves live in the data folder, preferences in the config folder; a run given its own folder
    // keeps both there and never touches the player's.
    eo.dataDir = options.dataDir;
    eo.seed = options.seed;
    engine_ = std::make_unique<engine::Engine>(GameEngineOptions(eo));
    TesterPanelOpener::testerStart = options.tester;
    const SystemProfile profile =
        options.headless ? SystemProfile::Headless(*backend_) : SystemProfile::Window(*backend_);
    if (!InstallSystems(*engine_, profile, error)) return false;
    if (engine::AudioService* audio = engine::AudioService::Of(*engine_)) {
        audio->Sounds().SetLengthsOnly(options.unheard);
        if (options.renderMusicAhead) audio->Sounds().RenderMusicAhead();
    }
    recorder_ = std::make_unique<RunRecorder>(*engine_);
    // Headless frames take no real time: a background load must not race them.
    if (options.headless) engine_->Loader().SetWaitsForLoads(true);
    // The first scene creates the advert front; a run that starts at a level needs it too.
    InstallAdvertFront(*engine_);
    // The player hears from the game itself when their progress is not being saved.
    if (engine_->Assets().Exists(engine::AssetStore::TemplatePath(SaveFailureNotice::kTemplate)))
        engine_->InstantiateTemplate(SaveFailureNotice::kTemplate);
    // A level the game could not play, or whose art is missing, is refused when it loads.
    engine_->Loader().SetSceneCheck([&sprites = engine::SpritesOf(*engine_)](const engine::Scene& scene) {
        if (auto unplayable = CheckPlayableLevel(scene)) return unplayable;
        return CheckSpritesDefined(scene, sprites);
    });
    // Damaged art is named in the log, one line a file; a game drawn without it is not the game.
    if (const auto& damaged = engine::DamagedSpriteFiles(*engine_); !damaged.empty()) {
        error = "the game's art is damaged: " + std::to_string(damaged.size()) + " sprite file" +
                (damaged.size() == 1 ? "" : "s") + " could not be read (" + damaged.front() + ")";
        return false;
    }
    if (!options.inputScript.empty()) {
        auto script = engine::LoadInputScript(options.inputScript, error);
        if (!script) return false;
        const engine::InputState& input = engine::InputSystem::Of(*engine_)->State();
        if (!engine::CheckButtonNames(*script, [&](const std::string& name) { return input.IsBoundButton(name); }, error))
            return false;
        scriptPlayer_ = &engine::PlayInputScript(*engine_, std::move(*script));
    }
    AutoplayerSettings player;
    player.skill = AutoplaySkill::Of(options.autoplaySkill);
    player.seed = options.seed;
    player.input = options.autoplayInput;
    if (options.autoplay && options.wholeGame) wholeGamePlayer_ = &InstallWholeGamePlayer(*engine_, player);
    else if (options.autoplay) InstallAutoplayer(*engine_, player);
    if (options.autoplay) {
        InstallAdWatcher(*engine_, options.autoplayInput);
        InstallTutorialPanelReader(*engine_, options.autoplayInput);  // the hints wait for a tap
    }
    if (!options.headless) sdlInput_ = std::make_unique<engine::SdlInputSource>(*engine_);
    return true;
}

std::optional<std::string> GameHost::SaveFailure() const {
    return engine_ ? engine::FirstSaveFailure(engine_->DataFolder()) : std::nullopt;
}

void GameHost::HandleWindowEvent(const void* sdlEvent) {
    if (sdlInput_) sdlInput_->HandleEvent(sdlEvent);
}

std::vector<std::string> GameHost::InputScriptErrors() const {
    return scriptPlayer_ ? scriptPlayer_->Errors() : std::vector<std::string>{};
}

bool GameHost::LoadScene(const std::string& name, std::string& error) {
    recorder_->Begin(name, wholeGamePlayer_ != nullptr);
    // A run started straight in a level gets what the first scene would have brought: the scene
    // manager (the level's id, the next level) and the progress store.
    const std::string services = "GameServices";
    if (name != GlobalParams::SCENE_FIRST && !ZorimSceneManager::_singleton &&
        engine_->Assets().Exists(engine::AssetStore::TemplatePath(services)))
        engine_->InstantiateTemplate(services);
    return engine_->Loader().LoadSceneNow(name, engine::LoadMode::Single, &error) != nullptr;
}

engine::DriverResult GameHost::Run(const RunLimits& limits) {
    if (options_.headless) {
        engine::HeadlessOptions o;
        o.maxFrames = limits.frames;
        o.maxSeconds = limits.seconds;
        o.screenshotPath = limits.screenshotPath;
        o.screenshotFrame = limits.screenshotFrame;
        o.stopWhen = [this] {
            if (!wholeGamePlayer_) return recorder_->Decided();
            if (!wholeGamePlayer_->ReachedTheEnd()) return false;
            recorder_->ReachedTheEnd(wholeGamePlayer_->FinalScene());
            return true;
        };
        return engine::RunHeadless(*engine_, backend_.get(), o);
    }
    engine::WindowRunOptions o;
    o.maxFrames = limits.frames;
    o.maxSeconds = limits.seconds;
    o.screenshotPath = limits.screenshotPath;
    o.screenshotFrame = limits.screenshotFrame;
    engine::WindowLoopHooks hooks;
    hooks.onEvent = [this](const void* e) { HandleWindowEvent(e); };
    return engine::RunWindow(*engine_, *backend_, hooks, o);
}

}  // namespace nilo
