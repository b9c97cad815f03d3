#pragma once
// Base of every component the draw pass draws in the world: sprites, lines, particles. It carries
// the sorting keys and the world bounds the cameras cull by; the draw pass finds every live one.
// Derived types register with .Base("RendererComponent") to take the sorting fields.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {

class Renderer;

class RendererComponent : public Component {
public:
    // Lower layers draw first; within a layer lower orders draw first.
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Axis-aligned box of what it draws, in world units.
    virtual Rect Bounds() const = 0;
    Vec2 BoundsCenter() const;
    Vec2 BoundsExtents() const;  // half the size

    // Draws through the renderer's current camera.
    virtual void Draw(Renderer& renderer) = 0;

    // Every active and enabled renderer of every engine, in the order they were enabled.
    static const std::vector<RendererComponent*>& Live();

    void OnEnabled() override;
    void OnDisabled() override;
    ~RendererComponent() override;
};

}  // namespace engine
