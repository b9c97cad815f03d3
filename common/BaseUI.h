#pragma once
// Base of the screen controllers that answer the device's back key (Escape, or Android's back):
// every frame in which it went down, OnBackButtonPressed is called. The gamepad's East button is
// the back key while the interface shows buttons to move over; its Start button calls
// OnPauseButtonPressed.
#include "engine/core/component.h"

namespace nilo {

class BaseUI : public engine::Component {
public:
    virtual void OnBackButtonPressed() = 0;
    // The gamepad's Start button; only a screen over a running level answers it.
    virtual void OnPauseButtonPressed() {}
    void OnFrame() override;
};

}  // namespace nilo
