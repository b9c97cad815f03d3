/*
 * Draws each live particle of a simulated system as a circle in the element's own pixels, taking
 * its offset from the system's position and scaling it to the rectangle.
 */
#include "effects/CartoonParticles.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace nilo {

NILO_COMPONENT(CartoonParticles) {
    type.Base("UIGraphic")
        .Field("particles", &CartoonParticles::particles)
        .Field("worldHeight", &CartoonParticles::worldHeight);
}

void CartoonParticles::Draw(engine::Renderer& renderer, const engine::UIDrawContext& context) {
    engine::ParticleSystem* system = particles.Get();
    if (!system || worldHeight <= 0) return;
    const engine::Rect& r = context.pixels;
    // A rectangle 720 pixels high showing 7.2 units gives 100 pixels per unit, so a particle 1.5
    // units right of the system lands 150 pixels right of the centre.
    const float unit = r.h / worldHeight;
    const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    const engine::Vec2 origin = system->GetTransform().Position().xy();
    const engine::Color base = engine::Multiply(engine::Multiply(system->startColor, color), context.tint);
    const engine::Transform2D identity;
    for (const engine::Particle& p : system->Particles()) {
        engine::Color c = base;
        if (system->fadeOut && p.lifetime > 0) c.a *= std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f);
        const engine::Vec2 at{centre.x + (p.position.x - origin.x) * unit, centre.y + (p.position.y - origin.y) * unit};
        // Only the centre is tested, so a circle may reach over the edge by its radius, which is
        // at least one pixel.
        if (r.Contains(at)) renderer.FillCircle(at, std::max(1.0f, p.size * unit / 2), identity, c);
    }
}

}  // namespace nilo
