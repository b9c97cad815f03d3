/*
 * Pairs six of the layer numbers with names; Default and UI get none.
 */
#include "common/GameLayers.h"

namespace nilo {

std::vector<std::pair<int, std::string>> GameLayers::Names() {
    return {{Player, "Player"}, {Ground, "Ground"}, {Deadly, "Deadly"},
            {Trigger, "Trigger"}, {Strip, "Strip"}, {Probe, "Probe"}};
}

}  // namespace nilo
