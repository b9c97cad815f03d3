/*
 * Runs the main menu as a small state machine: curPanel names the panel the back key acts on, and
 * ShowMainPanel, ShowQuitPopup and ShowRatePopup change visibility and curPanel together. They
 * hide nothing themselves, so a caller that leaves a panel must also hide it. Starting a level
 * reads the last opened record from ProgressManager and hands its id to ZorimSceneManager.
 */
#include "scenes/MenuUI.h"

#include "common/BackKeyPopup.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_rect.h"
#include "scenes/ProgressManager.h"
#include "scenes/RateUI.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(MenuUI) {
    type.Base("BaseUI")
        .Field("mainMenuPanel", &MenuUI::mainMenuPanel)
        .Field("quitPopup", &MenuUI::quitPopup)
        .Field("testRatePopup", &MenuUI::testRatePopup)
        .Method("OnBackButtonPressed", &MenuUI::OnBackButtonPressed)
        .Method("OpenLoadLevelMenu", &MenuUI::OpenLoadLevelMenu)
        .Method("OnPLayButtonPressed", &MenuUI::OnPLayButtonPressed)
        .Method("OnRateButtonPressed", &MenuUI::OnRateButtonPressed)
        .Method("QuitApplication", &MenuUI::QuitApplication)
        .Method("OnQuitButtonPressed", &MenuUI::OnQuitButtonPressed);
}

void MenuUI::OnFirstActive() {
    progressManager = ProgressManager::_singleton ? ProgressManager::_singleton
                                                  : GetEngine().FindComponent<ProgressManager>(true);
    // Both popups are hidden before the main panel is shown, so the menu starts from one known
    // state whatever the scene had visible.
    Show(quitPopup.Get(), false);
    Show(testRatePopup.Get(), false);
    ShowMainPanel();
    isRateOnQuit = true;
}

// Accepts null, so an unset panel is skipped and the state still moves on.
void MenuUI::Show(engine::UIRect* panel, bool shown) {
    if (panel) panel->Object().SetActive(shown);
}

void MenuUI::ShowMainPanel() {
    Show(mainMenuPanel.Get(), true);
    curPanel = UIPanels::main;
}

void MenuUI::ShowQuitPopup() {
    Show(quitPopup.Get(), true);
    curPanel = UIPanels::quitPopup;
}

void MenuUI::ShowRatePopup() {
    // With no rate popup set, the quit popup takes its place and curPanel becomes quitPopup, so
    // the next back press returns to the main panel.
    if (!testRatePopup) {
        ShowQuitPopup();
        return;
    }
    Show(testRatePopup.Get(), true);
    curPanel = UIPanels::testRatePopup;
}

void MenuUI::OnBackButtonPressed() {
    // A settings popup over the screen walks back first, innermost part first.
    if (BackKeyPopup::WalkBackAny(GetEngine())) return;
    // Reached only when WalkBackAny returned false. The state is read once, so a Show call that
    // changes curPanel inside a case still makes one step per press.
    switch (curPanel) {
        case UIPanels::none: ShowQuitPopup(); break;
        case UIPanels::main:
            if (isRateOnQuit) ShowRatePopup();
            else ShowQuitPopup();
            Show(mainMenuPanel.Get(), false);
            break;
        case UIPanels::quitPopup:
            ShowMainPanel();
            Show(quitPopup.Get(), false);
            break;
        case UIPanels::testRatePopup:
            ShowQuitPopup();
            Show(testRatePopup.Get(), false);
            break;
        default: ShowMainPanel(); break;
    }
}

void MenuUI::OpenLoadLevelMenu() { ZorimSceneManager::LoadLevelMenu(); }

void MenuUI::OnPLayButtonPressed() {
    const ProgressManager* progress = progressManager.Get();
    const ProgressManager::LevelParameters* last = progress ? progress->GetLastOpenedLevel() : nullptr;
    // No open level (no store), or every level finished (the last opened entry is the final scene):
    // the level selection shows what there is.
    if (last && ZorimSceneManager::IsLevel(last->id)) ZorimSceneManager::LoadLevelByID(last->id);
    else ZorimSceneManager::LoadLevelMenu();
}

void MenuUI::OnRateButtonPressed() { RateUI::OnRateButtonPressed(); }

void MenuUI::OnQuitButtonPressed() {
    ShowQuitPopup();
    Show(mainMenuPanel.Get(), false);
}

// Only raises a flag and returns; this method itself stops nothing.
void MenuUI::QuitApplication() { GetEngine().quitRequested = true; }

}  // namespace nilo
