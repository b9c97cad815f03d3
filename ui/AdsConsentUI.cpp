#include "ui/AdsConsentUI.h"

#include <filesystem>

#include "ads/AdsManager.h"
#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/web_pages.h"
#include "engine/storage/saved_game_store.h"
#include "common/GlobalParams.h"
#include "common/ZorimDebug.h"
#include "scenes/StartScene.h"

namespace nilo {

NILO_COMPONENT(AdsConsentUI) {
    type.Field("startScene", &AdsConsentUI::startScene)
        .Method("OnOKPressed", &AdsConsentUI::OnOKPressed)
        .Method("OnTermsPressed", &AdsConsentUI::OnTermsPressed)
        .Method("OnCancelPressed", &AdsConsentUI::OnCancelPressed);
}

bool LoadConsent(engine::Engine& engine, bool& consent) {
    engine::SavedGameStore store(engine.DataFolder());
    if (!store.Exists(GlobalParams::SAVE_PARAMS_CONSENT)) return false;
    // A damaged entry is moved aside by the store and reads as no answer.
    const std::optional<bool> stored = store.LoadBool(GlobalParams::SAVE_PARAMS_CONSENT);
    consent = stored.value_or(false);
    return true;
}

void SaveConsent(engine::Engine& engine, bool consent) {
    engine::SavedGameStore(engine.DataFolder()).SaveBool(GlobalParams::SAVE_PARAMS_CONSENT, consent);
}

std::string PrivacyPolicyAddress(engine::Engine& engine) {
    std::string setting = "privacy.html";
    nlohmann::json settings;
    std::string error;
    if (engine.Assets().ReadJson("build_settings.json", settings, error) && settings.is_object() &&
        settings.contains("privacyPolicy") && settings["privacyPolicy"].is_string())
        setting = settings["privacyPolicy"].get<std::string>();
    if (setting.rfind("https://", 0) == 0 || setting.rfind("http://", 0) == 0) return setting;
    // A page of our own: it must stay inside the assets folder.
    if (!engine::AssetStore::IsSafeName(setting) || !engine.Assets().Exists(setting)) {
        engine::Log::Error("build_settings.json: privacyPolicy '" + setting + "' is neither a web address nor a page in the assets");
        return {};
    }
    const std::filesystem::path page = std::filesystem::absolute(std::filesystem::path(engine.Assets().Root()) / setting);
    return "file://" + page.lexically_normal().string();
}

void AdsConsentUI::OnCreate() {
    isConsent = false;
    if (LoadConsent(GetEngine(), isConsent)) ZorimDebug::Debug(std::string("Consent loaded: ") + BoolText(isConsent));
    adsManager = AdsManager::singleton;
    if (!startScene) startScene = GetEngine().FindComponent<StartScene>(true);
    // Answered yes before: the screen is not shown again.
    if (isConsent) ConsentLogic();
}

void AdsConsentUI::ConsentLogic() {
    if (auto* s = startScene.Get()) s->Initialize();
    AdsManager* ads = adsManager.Get();
    if (!ads) ads = AdsManager::singleton;
    if (!ads) ads = GetEngine().FindComponent<AdsManager>(true);
    if (ads) ads->Initialize();
    GetEngine().Destroy(&Object());
}

void AdsConsentUI::Store(bool consent) {
    SaveConsent(GetEngine(), consent);
    isConsent = consent;
}

void AdsConsentUI::OnOKPressed() {
    Store(true);
    ConsentLogic();
}

void AdsConsentUI::OnCancelPressed() {
    Store(false);
    // A "no" only keeps the adverts off: the player still goes on to the game, or the first
    // launch would end on the title screen for good.
    if (auto* s = startScene.Get()) s->Initialize();
    GetEngine().Destroy(&Object());
}

void AdsConsentUI::OnTermsPressed() {
    const std::string address = PrivacyPolicyAddress(GetEngine());
    if (!address.empty()) engine::WebPages::Of(GetEngine()).Open(address);
}

}  // namespace nilo
