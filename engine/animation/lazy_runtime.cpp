/*
 * Holds the engine lookup and logging behind the LazyRuntime template, so its header gets by with
 * forward declarations of AssetStore and Component.
 */
#include "engine/animation/lazy_runtime.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::lazy_runtime {

// LazyRuntime::Get doesn't record a null store as a failed load, so a later call tries again.
AssetStore* CurrentAssets() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Assets() : nullptr;
}

void ReportFailure(const Component& owner, const char* componentName, const std::string& error) {
    Log::Error(std::string(componentName) + " on '" + owner.Object().Name() + "': " + error);
}

}  // namespace engine::lazy_runtime
