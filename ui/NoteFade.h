#pragma once
// A note across the screen (what went wrong in play, a save that failed): its canvas group shown
// whole for a while of real time, then faded out, never in the way of a tap.
#include <functional>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
}

namespace nilo {

void SetNoteAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha);

// Shows the note at once, holds it `showTime` real seconds, fades it out over `fadeTime`, then
// calls `faded` (if any). Start it on the note's component; stopping it leaves the alpha as it is.
engine::Routine ShowThenFade(engine::Ref<engine::CanvasGroup> group, float showTime, float fadeTime,
                             std::function<void()> faded = {});

}  // namespace nilo
