#pragma once
// An on-screen button that holds a named input button while it is pressed ("Jump" on the jump
// button), so code polling Input::GetButtonDown hears the tap in the next frame.
#include <string>

#include "engine/core/component.h"
#include "engine/input/tap_handler.h"

namespace engine {

class UIVirtualButton : public Component, public ITapHandler {
public:
    std::string buttonName = "Jump";

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnDisabled() override;

private:
    bool holding_ = false;
};

}  // namespace engine
