#pragma once
// The consent screen of the first scene: asks once whether adverts may use the player's data.
// The answer is the saved-game entry "isConsent". Once consent is given, now or at an earlier
// launch, the screen starts the ad network, lets the start scene go on and removes itself; a "no"
// leaves the ad network off but also lets the start scene go on, and the next launch asks again.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class AdsManager;
class StartScene;

class AdsConsentUI : public engine::Component {
public:
    engine::Ref<AdsManager> adsManager;  // the advert front
    engine::Ref<StartScene> startScene;  // designer-set, else found
    bool isConsent = false;

    void OnOKPressed();
    void OnTermsPressed();
    void OnCancelPressed();

    void OnCreate() override;

private:
    void ConsentLogic();
    void Store(bool consent);
};

// The saved answer, shared with the consent panel of the settings.
bool LoadConsent(engine::Engine& engine, bool& consent);
void SaveConsent(engine::Engine& engine, bool consent);
// The address of the privacy page: the build setting, a page of our own shipped with the game.
std::string PrivacyPolicyAddress(engine::Engine& engine);

}  // namespace nilo
