#pragma once
// The controls page of the settings: for every action of the controls (Controls) its key and its
// gamepad button, each a button. Pressing one waits for the next key or gamepad button and gives it
// to the action, used from the next frame and kept in the preferences; a key that stays as it is
// (the menus' and the way back's) or that another action has is refused, with the reason shown and
// nothing changed. The back key stops the waiting; "Reset" gives every action its default again.
//
// The page finds its buttons by name under itself: "<action> Key" and "<action> Pad", each with a
// text child named "Value" that shows the key or button it has now.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

namespace nilo {

class ControlsUI : public engine::Component {
public:
    engine::Ref<engine::UIText> messageText;  // designer-set: what is asked, or why a choice is refused

    void Open();
    void Close();
    bool IsOpen() const { return Object().ActiveInHierarchy(); }
    void OnResetPressed();
    // Starts waiting for a key (pad false) or a gamepad button for an action.
    void Choose(const std::string& action, bool pad);
    bool IsChoosing() const { return !choosing_.empty(); }
    // The back key on the page: stops the waiting, else closes the page; false when not open.
    bool Back();

    void OnCreate() override;
    void OnFirstActive() override;
    void OnFrame() override;

private:
    // This frame's key or button press, if one is waited for: given to the action or refused.
    void TakeChoice();
    void ShowBindings();
    void Say(const std::string& text);
    void Finish(bool ok, const std::string& refusal);

    std::string choosing_;    // the action waiting for a key or button
    bool choosingPad_ = false;
    long long choseAt_ = -1;   // frame the waiting began or ended: that frame's keys are not a choice
};

}  // namespace nilo
