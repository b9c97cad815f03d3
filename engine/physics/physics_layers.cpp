/*
 * Name calls forward to static engine-wide storage, while collides_ holds one mask row per layer,
 * in which bit b of row a says whether a and b touch.
 */
#include "engine/physics/physics_layers.h"

namespace engine {

PhysicsLayers::PhysicsLayers() { collides_.fill(kAllLayers); }

void PhysicsLayers::SetLayerName(int layer, std::string name) { Layers::SetName(layer, name); }

const std::string& PhysicsLayers::LayerName(int layer) { return Layers::Name(layer); }

int PhysicsLayers::LayerFromName(std::string_view name) { return Layers::FromName(std::string(name)); }

LayerMask PhysicsLayers::MaskFromNames(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // An unknown name gives -1, for which Bit returns 0, so the OR leaves the mask unchanged;
    // names on layers 1 and 3 give 2 | 8 = 10.
    for (std::string_view n : names) mask |= Bit(LayerFromName(n));
    return mask;
}

void PhysicsLayers::SetLayersCollide(int a, int b, bool collide) {
    if (!IsValid(a) || !IsValid(b)) return;
    // Kept symmetric: Box2D's filter asks both sides, and the trigger pass asks only one.
    if (collide) {
        collides_[a] |= Bit(b);
        collides_[b] |= Bit(a);
    } else {
        collides_[a] &= ~Bit(b);
        collides_[b] &= ~Bit(a);
    }
}

bool PhysicsLayers::LayersCollide(int a, int b) const {
    return IsValid(a) && IsValid(b) && (collides_[a] & Bit(b)) != 0;
}

LayerMask PhysicsLayers::CollisionMask(int layer) const { return IsValid(layer) ? collides_[layer] : 0; }

}  // namespace engine
