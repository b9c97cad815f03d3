#include "ui/InGameUIAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace nilo {

NILO_COMPONENT(InGameUIAnimation) {
    type.Field("fadeInDuration", &InGameUIAnimation::fadeInDuration)
        .Field("isFadeIn", &InGameUIAnimation::isFadeIn)
        .Field("cg", &InGameUIAnimation::cg);
}

namespace {

// The engine's approximate float equality: within a few float steps of the larger magnitude.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}

}  // namespace

void InGameUIAnimation::OnFirstActive() {
    if (!cg) cg = GetComponent<engine::CanvasGroup>();
    if (!cg) cg = Object().AddComponent<engine::CanvasGroup>();
    cg->alpha = 0;
}

void InGameUIAnimation::OnFrame() {
    if (!isFadeIn && cg) CrossFade(1, fadeInDuration);
}

void InGameUIAnimation::CrossFade(float alpha, float duration) {
    engine::CanvasGroup& group = *cg;
    // A zero duration fades at 100 units a second (which never climbs toward a higher target).
    const float rate = duration != 0 ? (group.alpha - alpha) / duration : 100.0f;
    if (!Approximately(group.alpha, alpha)) group.alpha -= rate * engine::Time::DeltaTime();
    else isFadeIn = true;
}

}  // namespace nilo
