/*
 * Reuses the object carrying the current AdsManager singleton, and instantiates the template only
 * when that pointer is null.
 */
#include "ads/AdvertFront.h"

#include "ads/AdsManager.h"
#include "engine/core/engine.h"

namespace nilo {

engine::SceneObject* InstallAdvertFront(engine::Engine& engine) {
    if (AdsManager* live = AdsManager::singleton) return &live->Object();
    return engine.InstantiateTemplate("AdvertFront");
}

}  // namespace nilo
