#pragma once
// Plays a particle burst where an offer was taken.
#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {
class ParticleSystem;
}

namespace nilo {

class PlatformSlectionEffect : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particle;  // designer-set

    void PlayEffect(engine::Vec3 newPosition);
    void OnCreate() override;
    void OnDestroyed() override;

private:
    engine::Subscription playEffect_;
};

}  // namespace nilo
