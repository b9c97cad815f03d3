/*
 * Hides the panel at first activation, then flips it at each press; isActive, not the panel's own
 * state, decides the direction.
 */
#include "ui/PanelUI.h"

#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(PanelUI) {
    type.Field("panel", &PanelUI::panel).Method("OnOpenPanelButtonClick", &PanelUI::OnOpenPanelButtonClick);
}

void PanelUI::OnFirstActive() { SetShown(false); }

void PanelUI::OnOpenPanelButtonClick() { SetShown(!isActive); }

void PanelUI::SetShown(bool shown) {
    if (auto* p = panel.Get()) p->SetActive(shown);
    isActive = shown;
}

}  // namespace nilo
