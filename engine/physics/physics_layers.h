#pragma once
// Which of the 32 layers may touch which, plus name look-ups. The names themselves are the
// engine's (engine::Layers), so a mask built here and one built by the game always agree; the
// collision matrix belongs to the physics world. Every pair touches until the scene says otherwise.
#include <array>
#include "engine/core/layers.h"
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsLayers {
public:
    static constexpr int kCount = Layers::kCount;

    PhysicsLayers();

    // Out-of-range layers are ignored by the setters and answer "" / false / 0 in the getters.
    static void SetLayerName(int layer, std::string name);
    static const std::string& LayerName(int layer);
    // -1 when no layer has that name.
    static int LayerFromName(std::string_view name);
    // Unknown names add nothing, as a designer's stale mask should not select everything.
    static LayerMask MaskFromNames(std::initializer_list<std::string_view> names);

    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    // The layers that `layer` touches, as a mask.
    LayerMask CollisionMask(int layer) const;

    static constexpr bool IsValid(int layer) { return layer >= 0 && layer < kCount; }
    static constexpr LayerMask Bit(int layer) { return IsValid(layer) ? (LayerMask(1) << layer) : 0; }

private:
    std::array<LayerMask, kCount> collides_;
};

}  // namespace engine
