/*
 * Listens to the static Platform::OnPlayEffect from creation to destruction and replays one
 * particle system at each reported position; the event belongs to the class, so the subscription
 * must be dropped with the component.
 */
#include "placement/PlatformSlectionEffect.h"

#include "engine/core/reflection.h"
#include "engine/render/particle_system.h"
#include "placement/Platform.h"

namespace nilo {

NILO_COMPONENT(PlatformSlectionEffect) { type.Field("particle", &PlatformSlectionEffect::particle); }

void PlatformSlectionEffect::OnCreate() {
    playEffect_ = Platform::OnPlayEffect.Subscribe(this, &PlatformSlectionEffect::PlayEffect);
}

void PlatformSlectionEffect::OnDestroyed() { playEffect_.Reset(); }

void PlatformSlectionEffect::PlayEffect(engine::Vec3 newPosition) {
    engine::ParticleSystem* p = particle.Get();
    if (!p) return;
    p->GetTransform().SetPosition(newPosition);
    p->Play();
}

}  // namespace nilo
