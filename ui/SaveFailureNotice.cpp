#include "ui/SaveFailureNotice.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/storage/save_failures.h"
#include "engine/ui/canvas_group.h"
#include "ui/NoteFade.h"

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
    SetNoteAlpha(group, 0);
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
    StartRoutine(ShowThenFade(group, showTime, fadeTime));
}

}  // namespace nilo
