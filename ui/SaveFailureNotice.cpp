#include "ui/SaveFailureNotice.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/storage/save_failures.h"
#include "engine/ui/canvas_group.h"

namespace nilo {

NILO_COMPONENT(SaveFailureNotice) {
    type.Field("group", &SaveFailureNotice::group)
        .Field("showTime", &SaveFailureNotice::showTime)
        .Field("fadeTime", &SaveFailureNotice::fadeTime);
}

void SaveFailureNotice::OnCreate() {
    GetEngine().KeepAcrossLoads(&Object());
    if (!group) {
        group = GetComponent<engine::CanvasGroup>();
        if (!group) group = Object().AddComponent<engine::CanvasGroup>();
    }
    SetAlpha(0);
}

void SaveFailureNotice::OnFrame() {
    // Once a run: a second note about the same folder would tell the player nothing new. The
    // folder's own record is looked up only when some save has failed since the last look.
    if (shown_) return;
    const std::size_t noted = engine::SaveFailuresNotedAnywhere();
    if (noted == failuresSeen_) return;
    failuresSeen_ = noted;
    if (!engine::FirstSaveFailure(GetEngine().DataFolder())) return;
    shown_ = true;
    StartRoutine(Show());
}

void SaveFailureNotice::SetAlpha(float alpha) {
    if (engine::CanvasGroup* g = group.Get()) {
        g->alpha = alpha;
        g->blocksRaycasts = false;  // a note, never in the way of a tap
    }
}

engine::Routine SaveFailureNotice::Show() {
    SetAlpha(1);
    co_await engine::WaitRealSeconds(showTime);
    for (float faded = 0; faded < fadeTime;) {
        const float step = engine::Time::UnscaledDeltaTime();
        co_await engine::WaitRealSeconds(step);
        faded += step;
        SetAlpha(1 - std::min(1.0f, faded / fadeTime));
    }
    SetAlpha(0);
}

}  // namespace nilo
