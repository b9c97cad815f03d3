/*
 * Registers two button handlers by name and forwards each to a static function, so the component
 * holds no state of its own.
 */
#include "scenes/FinalSceneUI.h"

#include "engine/core/reflection.h"
#include "scenes/RateUI.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(FinalSceneUI) {
    type.Method("OnRateButtonPressed", &FinalSceneUI::OnRateButtonPressed)
        .Method("OnCloseButtonPressed", &FinalSceneUI::OnCloseButtonPressed);
}

void FinalSceneUI::OnRateButtonPressed() { RateUI::OnRateButtonPressed(); }

void FinalSceneUI::OnCloseButtonPressed() { ZorimSceneManager::LoadMainMenu(); }

}  // namespace nilo
