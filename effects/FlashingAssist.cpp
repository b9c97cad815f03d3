/*
 * Plays glowState once, on first activation, and only when the reduced-flashing assist is on; an
 * object without an animator is left alone.
 */
#include "effects/FlashingAssist.h"

#include "common/Assists.h"
#include "engine/animation/animator.h"
#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(FlashingAssist) { type.Field("glowState", &FlashingAssist::glowState); }

void FlashingAssist::OnFirstActive() {
    if (!Assists::ReduceFlashing(GetEngine())) return;
    if (auto* animator = Object().GetComponent<engine::Animator>()) animator->Play(glowState);
}

}  // namespace nilo
