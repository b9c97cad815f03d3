#pragma once
// Base of the screen controllers that answer the device's back key (Escape, or Android's back):
// every frame in which it went down, OnBackButtonPressed is called.
#include "engine/core/component.h"

namespace nilo {

class BaseUI : public engine::Component {
public:
    virtual void OnBackButtonPressed() = 0;
    void OnFrame() override;
};

}  // namespace nilo
