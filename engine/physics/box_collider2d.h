#pragma once
// A box collider: `size` in its object's units, scaled by the object's scale.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider2D : public Collider {
public:
    Vec2 size{1, 1};  // designer-set

    Vec2 Size() const { return size; }
    void SetSize(Vec2 s);

protected:
    Shape LocalShape() const override { return {ColliderShape::Box, size, 0}; }
};

}  // namespace engine
