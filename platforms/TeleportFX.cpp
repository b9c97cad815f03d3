#include "platforms/TeleportFX.h"

#include "engine/core/reflection.h"
#include "engine/render/particle_system.h"
#include "level/LevelManager.h"
#include "platforms/TeleportPlatform.h"

namespace nilo {

NILO_COMPONENT(TeleportFX) {
    type.Field("source", &TeleportFX::source)
        .Field("destination", &TeleportFX::destination)
        .Field("teleportPlatform", &TeleportFX::teleportPlatform);
}

void TeleportFX::OnCreate() {
    if (TeleportPlatform* t = teleportPlatform.Get()) {
        t->OnTeleportEntered.Add(this, &TeleportFX::SourceEffect);
        t->OnTeleported.Add(this, &TeleportFX::DestinationEffect);
    }
}

void TeleportFX::OnFirstActive() {
    if (LevelManager* lm = LevelManager::singleton) lm->OnPlayerRespawn.Add(this, &TeleportFX::OnRespawnHandler);
    SetSizeOverLifetime(false);
}

void TeleportFX::OnDisabled() {
    // Not made again on a later enable: a disabled teleport effect stays quiet.
    if (TeleportPlatform* t = teleportPlatform.Get()) {
        t->OnTeleportEntered.Remove(this, &TeleportFX::SourceEffect);
        t->OnTeleported.Remove(this, &TeleportFX::DestinationEffect);
    }
    if (LevelManager* lm = LevelManager::singleton) lm->OnPlayerRespawn.Remove(this, &TeleportFX::OnRespawnHandler);
}

void TeleportFX::Burst(engine::ParticleSystem* effect) {
    if (!effect) return;
    effect->Stop(true);
    effect->sizeOverLifetime = true;
    effect->Play();
}

void TeleportFX::SourceEffect() { Burst(source.Get()); }
void TeleportFX::DestinationEffect() { Burst(destination.Get()); }

void TeleportFX::OnRespawnHandler() { SetSizeOverLifetime(false); }

void TeleportFX::SetSizeOverLifetime(bool on) {
    if (engine::ParticleSystem* s = source.Get()) s->sizeOverLifetime = on;
    if (engine::ParticleSystem* d = destination.Get()) d->sizeOverLifetime = on;
}

}  // namespace nilo
