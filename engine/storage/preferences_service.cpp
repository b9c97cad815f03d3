/*
 * Looks up the engine's registered preferences service and adds one only when none is there yet.
 */
#include "engine/storage/preferences_service.h"

#include "engine/core/engine.h"

namespace engine {

PreferencesStore& PreferencesService::Of(Engine& engine) {
    if (auto* service = engine.GetSystem<PreferencesService>()) return service->Store();
    return engine.AddSystem<PreferencesService>(engine.DataFolder())->Store();
}

}  // namespace engine
