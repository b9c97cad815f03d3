/*
 * Switches step panels on and off as the controller's OnStepEnabled and OnStepDisabled events
 * arrive. The subscriptions last only while this component is enabled, and both handlers find
 * their panel through PanelOf.
 */
#include "tutorial/TutorialUI.h"

#include "engine/core/reflection.h"
#include "tutorial/TutorialLevelController.h"

namespace nilo {

NILO_COMPONENT(TutorialUI) {
    type.Field("stepPanels", &TutorialUI::stepPanels).Field("tutorialController", &TutorialUI::tutorialController);
}

void TutorialUI::OnEnabled() {
    if (TutorialLevelController* c = tutorialController.Get()) {
        enabledSub_ = c->OnStepEnabled.Subscribe(this, &TutorialUI::ActivateStepPanel);
        disabledSub_ = c->OnStepDisabled.Subscribe(this, &TutorialUI::DeactivateStepPanel);
    }
}

void TutorialUI::OnDisabled() {
    enabledSub_.Reset();
    disabledSub_.Reset();
}

engine::SceneObject* TutorialUI::PanelOf(int step) const {
    // Steps count from 1: with three panels, step 3 gives index 2, while steps 0 and 4 give null
    // and the handlers then do nothing.
    if (step < 1 || step > static_cast<int>(stepPanels.size())) return nullptr;
    return stepPanels[static_cast<size_t>(step - 1)].Get();
}

void TutorialUI::ActivateStepPanel(int step) {
    if (engine::SceneObject* panel = PanelOf(step)) panel->SetActive(true);
}

void TutorialUI::DeactivateStepPanel(int step) {
    if (engine::SceneObject* panel = PanelOf(step)) panel->SetActive(false);
}

}  // namespace nilo
