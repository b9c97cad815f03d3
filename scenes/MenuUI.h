#pragma once
// The main menu: play the last opened level, open the level selection, rate, quit. The back key
// walks main panel -> rate popup -> quit popup -> main panel (without a rate popup, main -> quit).
// The Quit button asks the leave question straight away: a player who chose to leave is not asked
// for a rating first.
#include "engine/core/ref.h"
#include "common/BaseUI.h"

namespace engine {
class UIRect;
}

namespace nilo {

class ProgressManager;

class MenuUI : public BaseUI {
public:
    enum class UIPanels : int { none = 0, main = 1, quitPopup = 2, testRatePopup = 3 };

    // Designer-set.
    engine::Ref<engine::UIRect> mainMenuPanel;
    engine::Ref<engine::UIRect> quitPopup;
    engine::Ref<engine::UIRect> testRatePopup;  // may be unset

    UIPanels curPanel = UIPanels::none;
    engine::Ref<ProgressManager> progressManager;
    bool isRateOnQuit = false;

    void OnBackButtonPressed() override;
    void OpenLoadLevelMenu();
    void OnPLayButtonPressed();
    void OnRateButtonPressed();
    void QuitApplication();
    void OnQuitButtonPressed();

    void OnFirstActive() override;

private:
    void ShowMainPanel();
    void ShowQuitPopup();
    void ShowRatePopup();
    static void Show(engine::UIRect* panel, bool shown);
};

}  // namespace nilo
