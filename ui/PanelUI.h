#pragma once
// A panel that one button opens and closes again (a settings panel, for instance).
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class PanelUI : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel;  // designer-set
    bool isActive = false;

    void OnOpenPanelButtonClick();
    void OnFirstActive() override;

private:
    void SetShown(bool shown);
};

}  // namespace nilo
