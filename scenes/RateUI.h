#pragma once
// A rate button's handler: opens the app's store page (a build setting) in the store or browser.
#include "engine/core/component.h"

namespace nilo {

class RateUI : public engine::Component {
public:
    void OnRatePressed();
    static void OnRateButtonPressed();
};

}  // namespace nilo
