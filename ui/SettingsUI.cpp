/*
 * Shows and changes the assists, and passes the player on to the controls page. The popup keeps no
 * copy of a setting: a press writes the new value to Assists, then ShowValues reads it back into
 * the labels. Whether the popup is open is simply whether its object is active, so there is no
 * separate flag to keep in step.
 */
#include "ui/SettingsUI.h"

#include "common/Assists.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/localization/localization.h"
#include "ui/ControlsUI.h"

namespace nilo {

NILO_COMPONENT(SettingsUI) {
    type.Field("speedText", &SettingsUI::speedText)
        .Field("flashingText", &SettingsUI::flashingText)
        .Field("controls", &SettingsUI::controls)
        .Method("Open", &SettingsUI::Open)
        .Method("Close", &SettingsUI::Close)
        .Method("OnSpeedPressed", &SettingsUI::OnSpeedPressed)
        .Method("OnFlashingPressed", &SettingsUI::OnFlashingPressed)
        .Method("OpenControls", &SettingsUI::OpenControls);
}

void SettingsUI::OnCreate() { Object().SetActive(false); }

// Asks about the whole hierarchy, so a popup under an inactive parent counts as closed.
bool SettingsUI::IsOpen() const { return Object().ActiveInHierarchy(); }

void SettingsUI::Open() {
    Object().SetActive(true);
    ShowValues();
}

void SettingsUI::Close() {
    // The controls page is closed along with the popup, so it is not left open behind it.
    if (ControlsUI* page = controls.Get()) page->Close();
    Object().SetActive(false);
}

// Call after any change to an assist, or the labels go stale. A label that is not set is skipped.
void SettingsUI::ShowValues() {
    engine::Engine& e = GetEngine();
    if (engine::UIText* t = speedText.Get()) t->SetText(std::to_string(Assists::GameSpeedPercent(e)) + " %");
    if (engine::UIText* t = flashingText.Get())
        t->SetText(engine::Localization::Of(e).Text(Assists::ReduceFlashing(e) ? "settings.flashing.reduced"
                                                                                 : "settings.flashing.full"));
}

void SettingsUI::OnSpeedPressed() {
    engine::Engine& e = GetEngine();
    Assists::SetGameSpeedPercent(e, Assists::NextGameSpeed(Assists::GameSpeedPercent(e)));
    ShowValues();
}

void SettingsUI::OnFlashingPressed() {
    engine::Engine& e = GetEngine();
    Assists::SetReduceFlashing(e, !Assists::ReduceFlashing(e));
    ShowValues();
}

void SettingsUI::OpenControls() {
    if (ControlsUI* page = controls.Get()) page->Open();
}

bool SettingsUI::WalkBack() {
    if (!IsOpen()) return false;
    // When the page's Back returns true the walk ends here, so that key press leaves the popup
    // open; otherwise the popup itself closes.
    if (ControlsUI* page = controls.Get(); page && page->Back()) return true;
    Close();
    return true;
}

}  // namespace nilo
