#pragma once
// The final scene after the last level: rate the game, or go back to the main menu.
#include "engine/core/component.h"

namespace nilo {

class FinalSceneUI : public engine::Component {
public:
    void OnRateButtonPressed();
    void OnCloseButtonPressed();
};

}  // namespace nilo
