#pragma once
// The consent panel of the settings: the player grants consent to adverts, or takes it back, which
// sends the game back to the first scene where the consent screen asks again.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class ConsentUI : public engine::Component {
public:
    engine::Ref<engine::SceneObject> consentPanel;  // designer-set
    bool isConsent = false;

    void OnOpenConsentPanelClick();
    void OnCloseConsentPanelClick();
    void OnConsentGranted();
    void OnConsentRevoked();

    void OnCreate() override;
};

}  // namespace nilo
