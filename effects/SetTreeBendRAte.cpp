/*
 * Fires one of two animator triggers, picked by `isInverse`, once on first activation; changing
 * the flag later has no effect, and without an animator nothing is fired.
 */
#include "effects/SetTreeBendRAte.h"

#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(SetTreeBendRAte) {
    type.Field("treeAnimator", &SetTreeBendRAte::treeAnimator)
        .Field("isInverse", &SetTreeBendRAte::isInverse)
        .Field("isInverseKey", &SetTreeBendRAte::isInverseKey)
        .Field("isNotInverseKey", &SetTreeBendRAte::isNotInverseKey);
}

void SetTreeBendRAte::OnFirstActive() {
    if (!treeAnimator) treeAnimator = GetComponent<engine::Animator>();
    if (engine::Animator* a = treeAnimator.Get()) a->SetTrigger(isInverse ? isInverseKey : isNotInverseKey);
}

}  // namespace nilo
