/*
 * Depth scales are worked out once, on first activation, and kept by index beside `backgrounds`;
 * the physics step then uses them to move the layers that still exist along x. `speed` is read
 * afresh on each step, so another component may change it mid-run.
 */
#include "effects/Parallax.h"

#include <algorithm>

#include "effects/BackgrReturner.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(Parallax) {
    type.Field("backgrounds", &Parallax::backgrounds)
        .Field("speed", &Parallax::speed)
        .Field("smoothing", &Parallax::smoothing);
}

float Parallax::DepthScale(float z) {
    // A layer on the camera's plane (or behind it) would move infinitely fast; it stays put instead.
    return z > 0 ? 100.0f / z : 0.0f;
}

void Parallax::OnFirstActive() {
    // An empty slot gets a 0 so that the indexes of the two lists stay in line.
    parallaxScales.clear();
    for (const auto& layer : backgrounds)
        parallaxScales.push_back(layer ? DepthScale(layer->GetTransform().Position().z) : 0.0f);
}

void Parallax::Slide(engine::SceneObject& layer, float scale, float step) const {
    engine::Transform& t = layer.GetTransform();
    const engine::Vec3 from = t.Position();
    const engine::Vec3 to = from + engine::Vec3{speed * scale, 0, 0};
    // At z = 50 the scale is 2, so speed -10 puts the target 20 units left; smoothing 1 and a step
    // of 0.02 s cover 0.4 of them. The clamp keeps a long step from overshooting.
    const float k = std::clamp(smoothing * step, 0.0f, 1.0f);
    t.SetPosition(from + (to - from) * k);
}

void Parallax::OnPhysicsStep() {
    // Without a level (a menu backdrop) the layers always drift.
    if (LevelManager* level = LevelManager::Find(GetEngine()); level && level->IsWorldIdle()) return;
    const float step = engine::Time::DeltaTime();
    for (size_t i = 0; i < backgrounds.size() && i < parallaxScales.size(); ++i) {
        engine::SceneObject* layer = backgrounds[i].Get();
        if (!layer) continue;
        Slide(*layer, parallaxScales[i], step);
        if (auto* returner = layer->GetComponent<BackgrReturner>())
            if (engine::SceneObject* copy = returner->secondSpriteGO.Get()) Slide(*copy, parallaxScales[i], step);
    }
}

}  // namespace nilo
