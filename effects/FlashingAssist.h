#pragma once
// A light that flashes (the storm's lightning) under the reduced-flashing assist: when the player
// has asked for it, its animator plays the slow glow state instead of the flash from the start.
#include <string>

#include "engine/core/component.h"

namespace nilo {

class FlashingAssist : public engine::Component {
public:
    std::string glowState = "Glow";  // designer-set: the state of its animator that glows slowly

    void OnFirstActive() override;
};

}  // namespace nilo
