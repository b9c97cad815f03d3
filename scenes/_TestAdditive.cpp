/*
 * On creation it looks for the play scene first and returns if it is found, so no second copy is
 * stacked on it.
 */
#include "scenes/_TestAdditive.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "common/GlobalParams.h"

namespace nilo {

NILO_COMPONENT(_TestAdditive) {}

void _TestAdditive::OnCreate() {
    if (GetEngine().FindScene(GlobalParams::LEVELS_PLAY)) return;
    std::string error;
    // A failed load is only logged, with this object's name.
    if (!GetEngine().Loader().LoadScene(GlobalParams::LEVELS_PLAY, engine::LoadMode::Additive, &error))
        engine::Log::Warning("_TestAdditive on '" + Object().Name() + "': " + error);
}

}  // namespace nilo
