/*
 * Collects the engine's popups anew on each call and stops at the first that closes something.
 */
#include "common/BackKeyPopup.h"

#include <vector>

#include "engine/core/engine.h"

namespace nilo {

bool BackKeyPopup::WalkBackAny(engine::Engine& engine) {
    std::vector<BackKeyPopup*> popups;
    engine.FindComponents(popups);
    for (BackKeyPopup* popup : popups)
        if (popup->WalkBack()) return true;
    return false;
}

}  // namespace nilo
