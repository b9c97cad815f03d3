#pragma once
// Flames that flare up when the heroine touches them: the particles' size multipliers grow by about
// one over 0.15 s of game time and then snap back to 1. Every touch starts its own run.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ParticleSystem;
}

namespace nilo {

class FireEatingFX : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particle;  // designer-set

    void OnTriggerEnter(engine::Collider& other) override;
    engine::Routine ChangeScaleOverTime(float time);
};

}  // namespace nilo
