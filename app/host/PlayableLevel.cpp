/*
 * Judges a scene by the component types its objects carry, looking for a level manager first and
 * then for the character and the finish.
 */
#include "app/host/PlayableLevel.h"

#include "character/PlatformerCharacter2D.h"
#include "engine/core/scene.h"
#include "level/FinishTrigger.h"
#include "level/LevelManager.h"

namespace nilo {

namespace {

template <class T>
bool Holds(const engine::Scene& scene) {
    for (const auto& o : scene.Objects())
        if (o->GetComponent<T>()) return true;
    return false;
}

}  // namespace

std::optional<std::string> CheckPlayableLevel(const engine::Scene& scene) {
    // Has to come first, so a menu without a level manager passes untested.
    if (!Holds<LevelManager>(scene)) return std::nullopt;
    if (!Holds<PlatformerCharacter2D>(scene)) return "a level without the heroine (no PlatformerCharacter2D) cannot be played";
    if (!Holds<FinishTrigger>(scene)) return "a level without a finish (no FinishTrigger) cannot be played";
    return std::nullopt;
}

}  // namespace nilo
