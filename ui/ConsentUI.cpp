/*
 * Opens and closes the consent panel and saves the player's answer through SaveConsent, in the
 * entry that the first scene's consent screen loads. Granting stays in the current scene and
 * closes the panel, while revoking leaves for the first scene.
 */
#include "ui/ConsentUI.h"

#include "ads/AdsManager.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "scenes/ZorimSceneManager.h"
#include "ui/AdsConsentUI.h"

namespace nilo {

NILO_COMPONENT(ConsentUI) {
    type.Field("consentPanel", &ConsentUI::consentPanel)
        .Method("OnOpenConsentPanelClick", &ConsentUI::OnOpenConsentPanelClick)
        .Method("OnCloseConsentPanelClick", &ConsentUI::OnCloseConsentPanelClick)
        .Method("OnConsentGranted", &ConsentUI::OnConsentGranted)
        .Method("OnConsentRevoked", &ConsentUI::OnConsentRevoked);
}

void ConsentUI::OnCreate() {
    if (!consentPanel) {
        // Without a panel the component removes itself, and the return matters because the line
        // after this block uses consentPanel unchecked.
        GetEngine().Destroy(this);
        return;
    }
    consentPanel->SetActive(false);
}

void ConsentUI::OnOpenConsentPanelClick() {
    if (auto* p = consentPanel.Get()) p->SetActive(true);
}

void ConsentUI::OnCloseConsentPanelClick() {
    if (auto* p = consentPanel.Get()) p->SetActive(false);
}

void ConsentUI::OnConsentGranted() {
    isConsent = true;
    if (!AdsManager::singleton) GetEngine().CreateObject("AdsManager").AddComponent<AdsManager>();
    // The advert network starts from the consent screen at the next launch.
    SaveConsent(GetEngine(), true);
    OnCloseConsentPanelClick();
}

void ConsentUI::OnConsentRevoked() {
    isConsent = false;
    // Saved before the scene change: the consent screen loads this entry when created and would
    // skip its question if it still read true.
    SaveConsent(GetEngine(), false);
    ZorimSceneManager::LoadFirstScene();
}

}  // namespace nilo
