#pragma once
// A circle collider: `radius` in its object's units, scaled by the larger of the object's scales.
#include "engine/physics/collider.h"

namespace engine {

class CircleCollider2D : public Collider {
public:
    float radius = 0.5f;  // designer-set

    float Radius() const { return radius; }
    void SetRadius(float r);

protected:
    Shape LocalShape() const override { return {ColliderShape::Circle, {}, radius}; }
};

}  // namespace engine
