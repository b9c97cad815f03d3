/*
 * The wavering runs as a chain of delayed calls: OnFirstActive seeds the stream and books the
 * first, and every Animate books the one after it.
 */
#include "effects/Ghost.h"

#include <cstdint>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/math/random.h"

namespace nilo {

NILO_COMPONENT(Ghost) {
    type.Field("ghostAnimator", &Ghost::ghostAnimator)
        .Field("minTime", &Ghost::minTime)
        .Field("maxTime", &Ghost::maxTime)
        .Field("startAnimatonVar", &Ghost::startAnimatonVar);
}

void Ghost::OnFirstActive() {
    if (!ghostAnimator) ghostAnimator = GetComponent<engine::Animator>();
    random_.InitState(static_cast<std::uint32_t>(engine::Time::UnscaledTime()));
    ScheduleNext();
}

void Ghost::ScheduleNext() {
    interval = random_.Range(minTime, maxTime);
    Invoke([this] { Animate(); }, interval);
}

void Ghost::Animate() {
    if (engine::Animator* a = ghostAnimator.Get(); a && !a->IsInState(0, "Fluctuate")) a->SetTrigger(startAnimatonVar);
    // Booked even when the trigger was skipped or there is no animator, so the chain goes on.
    ScheduleNext();
}

}  // namespace nilo
