#include "ui/RewardedCountdownText.h"

#include <cmath>

#include "ui/RewardedTimerUI.h"
#include "engine/core/reflection.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace nilo {

NILO_COMPONENT(RewardedCountdownText) {
    type.Field("timer", &RewardedCountdownText::timer).Field("text", &RewardedCountdownText::text);
}

void RewardedCountdownText::OnLateFrame() {
    engine::UIText* shown = text.Get();
    const RewardedTimerUI* countdown = timer.Get();
    if (!shown || !countdown) return;
    const engine::CanvasGroup* offer = countdown->Object().GetComponent<engine::CanvasGroup>();
    const engine::UIImage* ring = countdown->timerImage.Get();
    // Greyed out (nothing loaded, offline, or the time is up): no number on a button that cannot be pressed.
    if (!offer || !offer->interactable || !ring) {
        shown->SetText("");
        return;
    }
    const int seconds = static_cast<int>(std::ceil(ring->fillAmount * countdown->duration - 1e-3f));
    shown->SetText(seconds > 0 ? std::to_string(seconds) : "");
}

}  // namespace nilo
