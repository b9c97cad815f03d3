#pragma once
// The running game's preferences store, shared by every component that reads or writes a
// preference. It opens the store of the engine's config folder the first time it is asked for
// (moving one left in the data folder by an earlier version over, engine/storage/preferences_folder.h),
// so a run given --data-dir reads and writes only there, and a new engine reads the file afresh, as
// a restarted game would.
#include "engine/core/engine_system.h"
#include "engine/storage/preferences_store.h"

namespace engine {

class Engine;

class PreferencesService : public EngineSystem {
public:
    // The engine's store, opened in Engine::ConfigFolder() on first use.
    static PreferencesStore& Of(Engine& engine);

    explicit PreferencesService(std::filesystem::path folder) : store_(std::move(folder)) {}
    PreferencesStore& Store() { return store_; }

private:
    PreferencesStore store_;
};

}  // namespace engine
