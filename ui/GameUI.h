#pragma once
// The panels over a running level: pause, win, lose, the rate popup and any panel that registers
// itself with a GamePanel. It opens the win and lose panels when the level ends, pauses the level
// under every panel, maps the back key to the panel that shows, and offers what the panels' buttons
// do: resume, restart, main menu, next level, rewarded video, rate the game. After the last level
// the win panel hands over to the final scene.
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"
#include "common/BaseUI.h"
#include "ui/UIPanels.h"

namespace nilo {

class AdsManager;
class GamePanel;
class LevelManager;

class GameUI : public BaseUI {
public:
    // Designer-set.
    engine::Ref<engine::SceneObject> losePanel;
    engine::Ref<engine::SceneObject> winPanel;
    engine::Ref<engine::SceneObject> nextLevelButton;
    engine::Ref<engine::SceneObject> pausePanel;
    engine::Ref<engine::SceneObject> testRatePopup;  // may be unset
    engine::Ref<engine::SceneObject> watchRewardedButton;
    engine::Ref<AdsManager> adsManager;  // the advert front, taken when first active

    UIPanels curPanel = UIPanels::none;
    bool isPaused = false;
    bool isNextLvlStateSet = false;

    void OnBackButtonPressed() override;
    // Start opens the pause panel while playing and plays on from it.
    void OnPauseButtonPressed() override;
    void OpenPauseMenu();
    void ResumeGame();
    void LoadMenu();
    void RestartLevel();
    void StartNextLevel();
    void SetNextLvlState();
    void WatchVideoAd();
    void OpenWinMenu();
    void CloseWinMenu();
    void OpenLoseMenu();
    void CloseLoseMenu();
    void DisableRewardedVideoAd();
    void OnRateButtonPressed();
    void OpenRatePopup();
    // A panel that registered itself (GamePanel): shown over the current one, which Close returns to.
    void OpenPanel(GamePanel& panel);
    void ClosePanel(GamePanel& panel);

    void OnFirstActive() override;
    void OnDisabled() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    // What the back key does on each panel, by its number: GameUI's own panels, then every GamePanel
    // under it. The running level (none) opens the pause panel.
    struct PanelEntry {
        UIPanels panel;
        std::function<void()> back;
    };
    void RegisterPanels();
    const PanelEntry* FindPanel(UIPanels panel) const;

    void SetPaused(bool pauseState);
    void CloseRatePopup();
    void BackFromRatePopup();
    void OnLevelFinishHandler() { OpenWinMenu(); }
    void OnLevelLostHandler() { OpenLoseMenu(); }
    // A rewarded continue: the lose panel gives way, and the player picks the run up again from
    // the pause panel.
    void OnContinueGrantingHandler() { CloseLoseMenu(); }
    void OnVideoSuccessfulyWatchedHandler() { OpenPauseMenu(); }

    engine::Subscription onLevelFinish_;
    engine::Subscription onLevelLost_;
    engine::Subscription onContinueGranting_;
    engine::Subscription onVideoWatched_;
    std::vector<PanelEntry> panels_;
};

// Shows or hides a panel object (nothing when it is unset).
void SetPanelShown(const engine::Ref<engine::SceneObject>& panel, bool shown);

}  // namespace nilo
