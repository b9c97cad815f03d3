#include "engine/ui/ui_button.h"

#include "engine/core/reflection.h"
#include "engine/ui/canvas_group.h"

namespace engine {

NILO_COMPONENT(UIButton) {
    type.Field("interactable", &UIButton::interactable)
        .Field("normalColor", &UIButton::normalColor)
        .Field("pressedColor", &UIButton::pressedColor)
        .Field("disabledColor", &UIButton::disabledColor)
        .Field("navigable", &UIButton::navigable)
        .Field("startsFocus", &UIButton::startsFocus)
        .Field("onClick", &UIButton::onClickCalls);
}

bool UIButton::IsInteractable() const { return interactable && GroupStateOf(Object()).interactable; }

Color UIButton::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

void UIButton::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    pressedBy_ = e.pointerId;
    clickArmed_ = false;
    onPointerDown.Raise();
}

void UIButton::OnPointerUp(const PointerEventData& e) {
    if (pressedBy_ != e.pointerId) return;
    pressedBy_ = -1;
    clickArmed_ = true;
    onPointerUp.Raise();
}

void UIButton::OnPointerClick(const PointerEventData&) {
    // Only a press this button took can end in a click.
    if (!clickArmed_) return;
    clickArmed_ = false;
    if (!IsInteractable()) return;
    Click();
}

void UIButton::Submit() {
    if (!IsInteractable()) return;
    onPointerDown.Raise();
    onPointerUp.Raise();
    Click();
}

void UIButton::Click() {
    // First the shared listeners: a call below may load another scene and take this button with it.
    onAnyClick.Raise(*this);
    onClick.Raise();
    // A copy: a call may load another scene and destroy this button.
    const std::vector<PersistentCall> calls = onClickCalls;
    for (const PersistentCall& call : calls) call.Invoke();
}

}  // namespace engine
