/*
 * Shows a note at full strength when a locked level is pressed, then fades it out. The press
 * arrives through a static event of LevelGridElementUI, subscribed to only while this component is
 * enabled. At most one Show routine should drive the alpha, so the handler stops the running one
 * before starting the next.
 */
#include "scenes/LockedLevelHint.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "scenes/LevelGridElementUI.h"

namespace nilo {

NILO_COMPONENT(LockedLevelHint) {
    type.Field("group", &LockedLevelHint::group)
        .Field("showTime", &LockedLevelHint::showTime)
        .Field("fadeTime", &LockedLevelHint::fadeTime);
}

void LockedLevelHint::OnCreate() {
    if (!group) {
        group = GetComponent<engine::CanvasGroup>();
        if (!group) group = Object().AddComponent<engine::CanvasGroup>();
    }
    SetShown(0);
}

void LockedLevelHint::OnEnabled() {
    lockedPressed_ =
        LevelGridElementUI::OnLockedLevelPressed.Subscribe(this, &LockedLevelHint::LockedLevelPressedHandler);
}

void LockedLevelHint::OnDisabled() {
    lockedPressed_.Reset();
    // Stopping comes before hiding, so that the routine can't raise the alpha again afterwards.
    StopRoutine(showing_);
    SetShown(0);
}

void LockedLevelHint::LockedLevelPressedHandler() {
    StopRoutine(showing_);
    showing_ = StartRoutine(Show());
}

void LockedLevelHint::SetShown(float alpha) {
    if (engine::CanvasGroup* g = group.Get()) {
        g->alpha = alpha;
        g->blocksRaycasts = false;  // a note, never in the way of the next tap
    }
}

engine::Routine LockedLevelHint::Show() {
    SetShown(1);
    co_await engine::WaitRealSeconds(showTime);
    // With fadeTime 0.4 and steps of 0.1 the alpha goes 0.75, 0.5, 0.25, 0. A fadeTime of 0 skips
    // the loop and with it the division.
    for (float faded = 0; faded < fadeTime;) {
        const float step = engine::Time::UnscaledDeltaTime();
        co_await engine::WaitRealSeconds(step);
        faded += step;
        SetShown(1 - std::min(1.0f, faded / fadeTime));
    }
    SetShown(0);
}

}  // namespace nilo
