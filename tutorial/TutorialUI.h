#pragma once
// Shows the explanation panel of the step that is up: entry k - 1 of stepPanels belongs to step k.
// It follows a tutorial controller's step events (the tutorial level's, or a new-platform hint's).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace nilo {

class TutorialLevelController;

class TutorialUI : public engine::Component {
public:
    // Designer-set.
    std::vector<engine::Ref<engine::SceneObject>> stepPanels;
    engine::Ref<TutorialLevelController> tutorialController;

    void ActivateStepPanel(int step);
    void DeactivateStepPanel(int step);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::SceneObject* PanelOf(int step) const;

    engine::Subscription enabledSub_, disabledSub_;
};

}  // namespace nilo
