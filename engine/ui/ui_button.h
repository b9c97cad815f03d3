#pragma once
// A button: the UIGraphic on its object (or below it) catches the tap, the button raises its
// events. onClick when a pointer that went down on it comes up on it again; onPointerDown and
// onPointerUp as the pointer goes down and up (the jump button presses its virtual button on
// these). While held it tints its graphic with pressedColor; not interactable (itself or through a
// CanvasGroup) it tints with disabledColor, still catches taps and raises nothing.
// A scene file wires the click to operations with "onClick" (see PersistentCall); they run after
// the handlers added in code.
// Keys and gamepads reach it through the interface's focus (UIFocus): Submit presses it as a tap
// would. `navigable` false keeps it out of the focus (the in-level jump and pause buttons, which
// have keys of their own); `startsFocus` makes it the one the focus starts on when its panel opens.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/persistent_call.h"
#include "engine/input/tap_handler.h"

namespace engine {

class UIButton : public Component, public ITapHandler {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool navigable = true;
    bool startsFocus = false;

    Event<> onClick;
    std::vector<PersistentCall> onClickCalls;  // designer-set, field "onClick"
    // Every click of every button, raised just before its own onClick: the one place where the
    // game hangs what all buttons share (the click sound), buttons made later included.
    static inline Event<UIButton&> onAnyClick;
    Event<> onPointerDown;
    Event<> onPointerUp;

    // Its own flag and every CanvasGroup above it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressedBy_ >= 0; }
    // The tint its graphic is drawn with now.
    Color CurrentTint() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    // A press and release by key or gamepad: the same events and calls as a tap, in the same order.
    void Submit();
    void OnDisabled() override {
        pressedBy_ = -1;
        clickArmed_ = false;
    }

private:
    void Click();

    int pressedBy_ = -1;  // pointer id holding it down
    bool clickArmed_ = false;  // its press came up; the router's click follows
};

}  // namespace engine
