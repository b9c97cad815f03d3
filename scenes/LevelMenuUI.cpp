/*
 * Sends the back key and LoadMenu, which is registered by name for scene data, down one path to
 * the main menu.
 */
#include "scenes/LevelMenuUI.h"

#include "engine/core/reflection.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(LevelMenuUI) {
    type.Base("BaseUI").Method("OnBackButtonPressed", &LevelMenuUI::OnBackButtonPressed).Method("LoadMenu", &LevelMenuUI::LoadMenu);
}

void LevelMenuUI::OnBackButtonPressed() { LoadMenu(); }

void LevelMenuUI::LoadMenu() { ZorimSceneManager::LoadMainMenuSync(); }

}  // namespace nilo
