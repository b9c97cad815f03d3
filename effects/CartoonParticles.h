#pragma once
// Shows a particle system over the cartoon's pictures: the interface draws above every camera, so
// the story's snow and sparks are drawn here, in the element's rectangle, from the particles that
// the system simulates around its own object (`worldHeight` world units fill the rectangle's
// height, centred on the system).
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_graphic.h"

namespace nilo {

class CartoonParticles : public engine::UIGraphic {
public:
    engine::Ref<engine::ParticleSystem> particles;
    float worldHeight = 7.2f;

    void Draw(engine::Renderer& renderer, const engine::UIDrawContext& context) override;
};

}  // namespace nilo
