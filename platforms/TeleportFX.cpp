/*
 * Plays a particle burst at each end of a teleport, driven by the two events of the teleport
 * platform. Size-over-lifetime is off at the start, switched on by a burst and off again at the
 * next respawn.
 */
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
    // Without a teleport platform neither burst is subscribed, though the respawn handler still
    // works.
    if (TeleportPlatform* t = teleportPlatform.Get()) {
        teleportEntered_ = t->OnTeleportEntered.Subscribe(this, &TeleportFX::SourceEffect);
        teleported_ = t->OnTeleported.Subscribe(this, &TeleportFX::DestinationEffect);
    }
}

void TeleportFX::OnFirstActive() {
    if (LevelManager* lm = LevelManager::Find(GetEngine()))
        respawn_ = lm->OnPlayerRespawn.Subscribe(this, &TeleportFX::OnRespawnHandler);
    SetSizeOverLifetime(false);
}

void TeleportFX::OnDisabled() {
    // Not made again on a later enable: a disabled teleport effect stays quiet.
    teleportEntered_.Reset();
    teleported_.Reset();
    respawn_.Reset();
}

void TeleportFX::Burst(engine::ParticleSystem* effect) {
    if (!effect) return;
    // Stopped first, so that an effect still playing from an earlier teleport starts over; the
    // size setting is in place before Play.
    effect->Stop(true);
    effect->sizeOverLifetime = true;
    effect->Play();
}

void TeleportFX::SourceEffect() { Burst(source.Get()); }
void TeleportFX::DestinationEffect() { Burst(destination.Get()); }

void TeleportFX::OnRespawnHandler() { SetSizeOverLifetime(false); }

void TeleportFX::SetSizeOverLifetime(bool on) {
    // Each effect is checked separately, so one may be left unset.
    if (engine::ParticleSystem* s = source.Get()) s->sizeOverLifetime = on;
    if (engine::ParticleSystem* d = destination.Get()) d->sizeOverLifetime = on;
}

}  // namespace nilo
