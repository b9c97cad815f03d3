/*
 * The button handler is registered for reflection and forwards to a static function that needs no
 * instance; without a current engine, the press does nothing.
 */
#include "scenes/RateUI.h"

#include "engine/core/engine.h"
#include "engine/platform/web_pages.h"
#include "engine/core/reflection.h"
#include "common/GlobalParams.h"

namespace nilo {

NILO_COMPONENT(RateUI) { type.Method("OnRatePressed", &RateUI::OnRatePressed); }

void RateUI::OnRatePressed() { OnRateButtonPressed(); }

void RateUI::OnRateButtonPressed() {
    if (engine::Engine* e = engine::Engine::Current()) engine::WebPages::Of(*e).Open(GlobalParams::URL_MARKET_ANDROID());
}

}  // namespace nilo
