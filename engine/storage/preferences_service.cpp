/*
 * Finds the engine's PreferencesService or adds one, so PreferencesFolder runs, and may move
 * files, only when no service exists yet.
 */
#include "engine/storage/preferences_service.h"

#include "engine/core/engine.h"
#include "engine/storage/preferences_folder.h"

namespace engine {

PreferencesStore& PreferencesService::Of(Engine& engine) {
    if (auto* service = engine.GetSystem<PreferencesService>()) return service->Store();
    return engine.AddSystem<PreferencesService>(PreferencesFolder(engine.ConfigFolder(), engine.DataFolder()))->Store();
}

}  // namespace engine
