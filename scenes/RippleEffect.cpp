/*
 * Moves each target around the position it had when the component was enabled. OnEnabled records
 * those positions, OnFrame computes an absolute offset from them, so errors don't build up, and
 * OnDisabled puts them back.
 */
#include "scenes/RippleEffect.h"

#include <cmath>
#include <numbers>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/ui/ui_rect.h"

namespace nilo {

NILO_COMPONENT(RippleEffect) {
    type.Field("targets", &RippleEffect::targets)
        .Field("amplitude", &RippleEffect::amplitude)
        .Field("wavesPerSecond", &RippleEffect::wavesPerSecond);
}

namespace {
engine::UIRect* RectOf(const engine::Ref<engine::SceneObject>& o) { return o ? o->GetComponent<engine::UIRect>() : nullptr; }
}  // namespace

void RippleEffect::OnEnabled() {
    time_ = 0;
    rest_.clear();
    // A target without a UIRect still gets an entry, because rest_ and targets are matched by
    // index.
    for (const auto& t : targets) rest_.push_back(RectOf(t) ? RectOf(t)->anchoredPosition : engine::Vec2{});
}

void RippleEffect::OnDisabled() {
    for (size_t i = 0; i < targets.size() && i < rest_.size(); ++i)
        if (engine::UIRect* r = RectOf(targets[i])) r->anchoredPosition = rest_[i];
}

void RippleEffect::OnFrame() {
    time_ += engine::Time::DeltaTime();
    const float phase = 2 * std::numbers::pi_v<float> * wavesPerSecond * time_;
    for (size_t i = 0; i < targets.size() && i < rest_.size(); ++i)
        if (engine::UIRect* r = RectOf(targets[i])) {
            // Each target lags the one before by 0.8 radians, so the third is 1.6 behind the
            // first.
            const float p = phase - 0.8f * static_cast<float>(i);
            r->anchoredPosition = rest_[i] + engine::Vec2{amplitude * std::sin(p), 0.5f * amplitude * std::cos(1.3f * p)};
        }
}

}  // namespace nilo
