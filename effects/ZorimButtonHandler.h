#pragma once
// The on-screen jump button's handler: a press presses the virtual button `Name`, except during
// the wait after a respawn, when the press starts the run at once instead (and does not jump).
// It listens to the pointer-down and pointer-up events of the UIButton on its object.
#include <string>

#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"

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

    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Ref<engine::UIButton> button_;
    bool holding_ = false;
    engine::Subscription pointerDown_;
    engine::Subscription pointerUp_;
};

}  // namespace nilo
