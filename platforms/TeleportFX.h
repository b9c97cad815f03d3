#pragma once
// The particle effects of a teleport: one where the heroine disappears, one where she reappears.
#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"

namespace engine {
class ParticleSystem;
}

namespace nilo {

class TeleportPlatform;

class TeleportFX : public engine::Component {
public:
    // Designer-set.
    engine::Ref<engine::ParticleSystem> source;
    engine::Ref<engine::ParticleSystem> destination;
    engine::Ref<TeleportPlatform> teleportPlatform;

    void SourceEffect();
    void DestinationEffect();

    void OnCreate() override;
    void OnFirstActive() override;
    void OnDisabled() override;

private:
    void OnRespawnHandler();
    void SetSizeOverLifetime(bool on);
    static void Burst(engine::ParticleSystem* effect);

    engine::Subscription teleportEntered_;
    engine::Subscription teleported_;
    engine::Subscription respawn_;
};

}  // namespace nilo
