#pragma once
// The on-screen jump button's handler: a press presses the virtual button `Name`, except during
// the wait after a respawn, when the press starts the run at once instead (and does not jump).
// It listens to the pointer-down and pointer-up events of the UIButton on its object. The jump key
// and gamepad button press the same named button by another hand: their first press in the wait
// starts the run as well.
#include <string>

#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {
class UIButton;
}

namespace nilo {

class ZorimButtonHandler : public engine::Component {
public:
    // Designer-set: the virtual button it drives.
    std::string Name = "Jump";

    void SetDownState();
    void SetUpState();

    // How far the button sinks while held.
    static constexpr float kPressedScale = 0.88f;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void ShowPressed(bool pressed);
    // The named button went down this frame through one of its keys or gamepad buttons.
    bool ByKeyOrPad() const;

    bool shownPressed_ = false;
    engine::Vec2 releasedSize_, releasedPosition_;
    engine::Ref<engine::UIButton> button_;
    bool holding_ = false;
    engine::Subscription pointerDown_;
    engine::Subscription pointerUp_;
};

}  // namespace nilo
