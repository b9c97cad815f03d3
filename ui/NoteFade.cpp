#include "ui/NoteFade.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace nilo {

void SetNoteAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (engine::CanvasGroup* g = group.Get()) {
        g->alpha = alpha;
        g->blocksRaycasts = false;  // a note, never in the way of a tap
    }
}

engine::Routine ShowThenFade(engine::Ref<engine::CanvasGroup> group, float showTime, float fadeTime,
                             std::function<void()> faded) {
    SetNoteAlpha(group, 1);
    co_await engine::WaitRealSeconds(showTime);
    for (float done = 0; done < fadeTime;) {
        // A frame of no real time (a stalled clock) must still bring the fade to its end.
        const float step = std::max(engine::Time::UnscaledDeltaTime(), 1e-3f);
        co_await engine::WaitRealSeconds(step);
        done += step;
        SetNoteAlpha(group, 1 - std::min(1.0f, done / fadeTime));
    }
    SetNoteAlpha(group, 0);
    if (faded) faded();
}

}  // namespace nilo
