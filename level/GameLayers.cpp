/*
 * Gives six layer constants their names in the engine's layer table, all in one Register call.
 */
#include "level/GameLayers.h"

#include "engine/core/layers.h"

namespace nilo {

void GameLayers::Register() {
    engine::Layers::SetName(Player, "Player");
    engine::Layers::SetName(Ground, "Ground");
    engine::Layers::SetName(Deadly, "Deadly");
    engine::Layers::SetName(Trigger, "Trigger");
    engine::Layers::SetName(Strip, "Strip");
    engine::Layers::SetName(Probe, "Probe");
}

}  // namespace nilo
