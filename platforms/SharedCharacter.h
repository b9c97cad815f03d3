#pragma once
// The platform kinds share one reference to the heroine per kind. A reference to a character of a
// level that was left reads as empty, and another platform may clear it when it is destroyed, so the
// lookup is repeated whenever the shared reference is found empty.
#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace nilo {

inline PlatformerCharacter2D* SharedCharacter(engine::Ref<PlatformerCharacter2D>& shared, engine::Engine& engine) {
    // Inactive objects count: the teleport hides the heroine by deactivating her.
    if (!shared) shared = engine.FindComponent<PlatformerCharacter2D>(true);
    return shared.Get();
}

}  // namespace nilo
