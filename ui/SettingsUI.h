#pragma once
// The settings popup, reached from the main menu and from the pause panel: the music and sound
// switches and the language (their own components on the popup), the assists (game speed and
// reduced flashing, shown with their current values) and the way to the controls page. The back key
// closes what is open, innermost first: a key being chosen, the controls page, the popup; the
// screen under it (the main menu, the pause panel) asks BackKeyPopup::WalkBackAny before it walks
// back itself.
#include "common/BackKeyPopup.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

namespace engine {
class Engine;
}

namespace nilo {

class ControlsUI;

class SettingsUI : public BackKeyPopup {
public:
    // Designer-set.
    engine::Ref<engine::UIText> speedText;     // "100 %"
    engine::Ref<engine::UIText> flashingText;  // "Full" or "Soft"
    engine::Ref<ControlsUI> controls;          // the controls page

    void Open();
    void Close();
    bool IsOpen() const;
    void OnSpeedPressed();
    void OnFlashingPressed();
    void OpenControls();

    // Closes the innermost open part of this popup; false when it is closed.
    bool WalkBack() override;

    void OnCreate() override;

private:
    void ShowValues();
};

}  // namespace nilo
