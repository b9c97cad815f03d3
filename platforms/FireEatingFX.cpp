/*
 * Enlarges the particles step by step in a routine started by the player's touch, then sets their
 * size back.
 */
#include "platforms/FireEatingFX.h"

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "common/GlobalParams.h"

namespace nilo {

NILO_COMPONENT(FireEatingFX) { type.Field("particle", &FireEatingFX::particle); }

void FireEatingFX::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    StartRoutine(ChangeScaleOverTime(0.15f));
}

engine::Routine FireEatingFX::ChangeScaleOverTime(float time) {
    const float stepLength = engine::Time::FixedDeltaTime();
    // With a fixed step of 0.02 s and a time of 0.15 s, each step adds about 0.133; the loop runs
    // 8 times, so the growth is about 1.07.
    const float step = stepLength / time;
    float remaining = time;
    while (remaining >= 0) {
        remaining -= stepLength;
        // Fetched anew after each wait, as the particle system may be gone by then.
        if (engine::ParticleSystem* p = particle.Get()) {
            p->sizeMultiplierX += step;
            p->sizeMultiplierY += step;
        }
        co_await engine::WaitSeconds(stepLength);
    }
    if (engine::ParticleSystem* p = particle.Get()) {
        p->sizeMultiplierX = 1;
        p->sizeMultiplierY = 1;
    }
}

}  // namespace nilo
