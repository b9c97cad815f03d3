/*
 * Keeps track in curPanel of which panel covers the running level, and changes visibility,
 * curPanel and the pause state together as panels open and close. OnFirstActive subscribes to the
 * level and advert events, hides the panels and builds the panels_ table, which has to exist
 * before the back key can leave a panel. Level events open the win or lose panel, and advert
 * events lead from the lose panel to the pause panel. Panels of the GamePanel kind come through
 * OpenPanel and ClosePanel, which remember what lay beneath so that they can be stacked.
 */
#include "ui/GameUI.h"

#include "ads/AdsManager.h"
#include "ads/InterstatialAds.h"
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/web_pages.h"
#include "engine/ui/canvas_group.h"
#include "common/BackKeyPopup.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "scenes/ZorimSceneManager.h"
#include "ui/GamePanel.h"

namespace nilo {

NILO_COMPONENT(GameUI) {
    type.Base("BaseUI")
        .Field("losePanel", &GameUI::losePanel)
        .Field("winPanel", &GameUI::winPanel)
        .Field("nextLevelButton", &GameUI::nextLevelButton)
        .Field("pausePanel", &GameUI::pausePanel)
        .Field("testRatePopup", &GameUI::testRatePopup)
        .Field("watchRewardedButton", &GameUI::watchRewardedButton)
        .Method("OpenPauseMenu", &GameUI::OpenPauseMenu)
        .Method("ResumeGame", &GameUI::ResumeGame)
        .Method("LoadMenu", &GameUI::LoadMenu)
        .Method("RestartLevel", &GameUI::RestartLevel)
        .Method("StartNextLevel", &GameUI::StartNextLevel)
        .Method("WatchVideoAd", &GameUI::WatchVideoAd)
        .Method("OpenWinMenu", &GameUI::OpenWinMenu)
        .Method("CloseWinMenu", &GameUI::CloseWinMenu)
        .Method("OpenLoseMenu", &GameUI::OpenLoseMenu)
        .Method("CloseLoseMenu", &GameUI::CloseLoseMenu)
        .Method("OnRateButtonPressed", &GameUI::OnRateButtonPressed)
        .Method("OpenRatePopup", &GameUI::OpenRatePopup)
        .Method("OnBackButtonPressed", &GameUI::OnBackButtonPressed);
}

void SetPanelShown(const engine::Ref<engine::SceneObject>& panel, bool shown) {
    if (auto* p = panel.Get()) p->SetActive(shown);
}

namespace {

// The opacity group of an interface element, added when it has none.
engine::CanvasGroup& GroupOf(engine::SceneObject& element) {
    if (auto* g = element.GetComponent<engine::CanvasGroup>()) return *g;
    return *element.AddComponent<engine::CanvasGroup>();
}

}  // namespace

void GameUI::OnFirstActive() {
    adsManager = AdsManager::singleton;
    if (AdsManager* ads = adsManager.Get()) {
        onContinueGranting_ = ads->OnContinueGranting.Subscribe(this, &GameUI::OnContinueGrantingHandler);
        onVideoWatched_ = ads->OnVideoSuccessfulyWatched.Subscribe(this, &GameUI::OnVideoSuccessfulyWatchedHandler);
    }
    if (LevelManager* lm = LevelManager::Find(GetEngine())) {
        onLevelFinish_ = lm->OnLevelFinish.Subscribe(this, &GameUI::OnLevelFinishHandler);
        onLevelLost_ = lm->OnLevelLost.Subscribe(this, &GameUI::OnLevelLostHandler);
    }
    // Hidden directly, not through the Close methods, so curPanel stays none and the level's pause
    // state is not touched at the start.
    SetPanelShown(pausePanel, false);
    SetPanelShown(losePanel, false);
    SetPanelShown(winPanel, false);
    SetPanelShown(testRatePopup, false);
    RegisterPanels();
    // Without an advert front the rewarded offer stays greyed out; with one, its countdown decides.
    if (!adsManager) DisableRewardedVideoAd();
}

void GameUI::OnDisabled() {
    onLevelFinish_.Reset();
    onLevelLost_.Reset();
    onContinueGranting_.Reset();
    onVideoWatched_.Reset();
}

void GameUI::RegisterPanels() {
    // The assignment replaces the whole table, so a repeated call leaves no duplicates. GameUI's
    // own panels go in first, which gives them priority over a GamePanel that claims the same
    // number.
    panels_ = {
        {UIPanels::pause, [this] { ResumeGame(); }},
        {UIPanels::win, [this] { LoadMenu(); }},
        {UIPanels::lose, [this] { LoadMenu(); }},
        {UIPanels::testRatePopup, [this] { BackFromRatePopup(); }},
    };
    for (GamePanel* added : Object().GetComponentsInChildren<GamePanel>(true)) {
        // The check sees the entries added so far: of two GamePanels with one number, the first
        // met keeps it, and the second is logged, gets no back action and is not hidden here.
        if (added->panel == UIPanels::none || FindPanel(added->panel)) {
            engine::Log::Error("GamePanel on '" + added->Object().Name() + "': panel number " +
                               std::to_string(static_cast<int>(added->panel)) + " is " +
                               (added->panel == UIPanels::none ? "the running level's" : "taken by another panel") +
                               "; give it a number of its own");
            continue;
        }
        // The action keeps a Ref and looks it up at the key press, so a panel that has gone by
        // then is passed over.
        engine::Ref<GamePanel> ref(added);
        panels_.push_back({added->panel, [ref] {
                               if (GamePanel* p = ref.Get()) p->Back();
                           }});
        added->Object().SetActive(false);
    }
}

// Null means that nothing is registered under the number, as for none, which RegisterPanels
// refuses. The pointer leads into panels_, so use it at once: adding an entry may move the
// storage.
const GameUI::PanelEntry* GameUI::FindPanel(UIPanels panel) const {
    for (const PanelEntry& entry : panels_)
        if (entry.panel == panel) return &entry;
    return nullptr;
}

void GameUI::OnBackButtonPressed() {
    // A settings popup over the screen walks back first, innermost part first.
    if (BackKeyPopup::WalkBackAny(GetEngine())) return;
    if (curPanel == UIPanels::none) return OpenPauseMenu();
    if (const PanelEntry* entry = FindPanel(curPanel)) entry->back();
}

// OpenRatePopup does not record what it covered, so going back leads to the win panel whatever was
// showing before.
void GameUI::BackFromRatePopup() {
    CloseRatePopup();
    OpenWinMenu();
    curPanel = UIPanels::win;
}

// With any panel other than pause showing, the press does nothing, so a finished or lost level
// cannot be resumed this way.
void GameUI::OnPauseButtonPressed() {
    if (curPanel == UIPanels::none) OpenPauseMenu();
    else if (curPanel == UIPanels::pause) ResumeGame();
}

// isPaused is kept even when no LevelManager is found, because OpenPanel reads it to know what to
// restore later.
void GameUI::SetPaused(bool pauseState) {
    isPaused = pauseState;
    if (LevelManager* lm = LevelManager::Find(GetEngine())) lm->SetPauseState(pauseState);
}

void GameUI::OpenPauseMenu() {
    SetPanelShown(pausePanel, true);
    curPanel = UIPanels::pause;
    SetPaused(true);
}

void GameUI::ResumeGame() {
    SetPanelShown(pausePanel, false);
    curPanel = UIPanels::none;
    SetPaused(false);
}

void GameUI::LoadMenu() {
    SetPaused(false);
    curPanel = UIPanels::none;
    ZorimSceneManager::LoadMainMenu();
}

void GameUI::RestartLevel() {
    ZorimSceneManager::ReloadCurrentLevel();
    curPanel = UIPanels::none;
    SetPaused(false);
}

// The continuation may run only after an advert closes, so it holds a Ref and loads nothing if
// this object is gone. Unpausing sits inside it too: the level's pause state stays as it was until
// the next level is really about to load.
void GameUI::StartNextLevel() {
    engine::Ref<GameUI> self(this);
    auto loadNextLevel = [self] {
        GameUI* ui = self.Get();
        if (!ui) return;
        ui->curPanel = UIPanels::none;
        ui->SetPaused(false);
        ZorimSceneManager::LoadNextLevel();
    };
    // The pacer may put an interstitial up first; it runs the continuation once, now or when it closes.
    if (auto* pacer = GetEngine().FindComponent<InterstatialAds>(true)) pacer->ShowInterstitialIfNeeded(loadNextLevel);
    else loadNextLevel();
}

// Acts once, and only when no next level is available. While there is one, the flag stays false,
// so each opening of the win panel asks again.
void GameUI::SetNextLvlState() {
    if (isNextLvlStateSet || ZorimSceneManager::IsNextAvailible()) return;
    if (auto* next = nextLevelButton.Get()) {
        engine::CanvasGroup& group = GroupOf(*next);
        group.alpha = 0.5f;
        group.interactable = false;
    }
    CloseWinMenu();
    ZorimSceneManager::LoadFinalScene();
    isNextLvlStateSet = true;
}

// Only starts the video. The outcome comes back through the events subscribed in OnFirstActive, so
// nothing is granted or closed here.
void GameUI::WatchVideoAd() {
    if (AdsManager* ads = adsManager.Get()) ads->ShowRewarded();
}

void GameUI::OpenWinMenu() {
    SetPanelShown(winPanel, true);
    // Has to be set before SetNextLvlState: after the last level that call closes the win panel
    // and puts curPanel back to none, and a later assignment would record a panel that is hidden.
    curPanel = UIPanels::win;
    if (!isNextLvlStateSet) SetNextLvlState();
    SetPaused(true);
}

void GameUI::CloseWinMenu() {
    SetPanelShown(winPanel, false);
    SetPaused(true);
    curPanel = UIPanels::none;
}

void GameUI::OpenLoseMenu() {
    SetPanelShown(losePanel, true);
    curPanel = UIPanels::lose;
    SetPaused(true);
}

void GameUI::CloseLoseMenu() {
    SetPanelShown(losePanel, false);
    curPanel = UIPanels::none;
    SetPaused(false);
}

void GameUI::DisableRewardedVideoAd() {
    auto* button = watchRewardedButton.Get();
    if (!button) return;
    engine::CanvasGroup& group = GroupOf(*button);
    group.alpha = 0.2f;
    group.interactable = false;
    group.blocksRaycasts = false;
}

void GameUI::OnRateButtonPressed() { engine::WebPages::Of(GetEngine()).Open(GlobalParams::URL_MARKET_ANDROID()); }

void GameUI::OpenRatePopup() {
    // Leaving early keeps curPanel on the panel that is really visible when no popup was set.
    if (!testRatePopup) return;
    SetPanelShown(testRatePopup, true);
    curPanel = UIPanels::testRatePopup;
}

void GameUI::CloseRatePopup() { SetPanelShown(testRatePopup, false); }

void GameUI::OpenPanel(GamePanel& panel) {
    // A second opening would store the panel as lying under itself, and closing it could then
    // never lead back. The two values below are saved before curPanel and isPaused change. Opened
    // from the pause panel, for example, it stores pause and true, so closing it shows pause again
    // with the level still halted; opened during play it stores none and false, and closing it
    // lets the level run.
    if (panel.isOpen_) return;
    panel.under_ = curPanel;
    panel.wasPaused_ = isPaused;
    panel.isOpen_ = true;
    panel.Object().SetActive(true);
    curPanel = panel.panel;
    if (panel.pausesLevel) SetPaused(true);
}

void GameUI::ClosePanel(GamePanel& panel) {
    if (!panel.isOpen_) return;
    panel.isOpen_ = false;
    panel.Object().SetActive(false);
    // Only the panel on top hands curPanel back. If another was opened over this one, that one
    // stays current.
    if (curPanel == panel.panel) curPanel = panel.under_;
    if (panel.pausesLevel) SetPaused(panel.wasPaused_);
}

void GameUI::OnApplicationPause(bool pauseStatus) {
    // Coming back from the background does nothing, so the player resumes by hand. A panel that
    // already shows is left alone.
    if (pauseStatus && curPanel == UIPanels::none) OpenPauseMenu();
}

// On a desktop, losing the window's focus is what going to the background is on a phone.
void GameUI::OnApplicationFocus(bool hasFocus) { OnApplicationPause(!hasFocus); }

}  // namespace nilo
