#include "engine/ui/ui_virtual_button.h"

#include "engine/core/reflection.h"
#include "engine/input/input.h"

namespace engine {

NILO_COMPONENT(UIVirtualButton) { type.Field("buttonName", &UIVirtualButton::buttonName); }

void UIVirtualButton::OnPointerDown(const PointerEventData&) {
    if (holding_) return;
    holding_ = true;
    VirtualButtons::Press(buttonName);
}

void UIVirtualButton::OnPointerUp(const PointerEventData&) {
    if (!holding_) return;
    holding_ = false;
    VirtualButtons::Release(buttonName);
}

// A button hidden mid-press must not leave its input held forever.
void UIVirtualButton::OnDisabled() {
    if (holding_) VirtualButtons::Release(buttonName);
    holding_ = false;
}

}  // namespace engine
