#pragma once
// A line through points, its width and colour going from start to end (trails, ropes, rays).
#include <vector>

#include "engine/render/renderer_component.h"

namespace engine {

class LineRenderer : public RendererComponent {
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    bool useWorldSpace = true;  // false: positions are local to the object's transform
    bool loop = false;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    void SetWidth(float start, float end) { startWidth = start, endWidth = end; }

    // The points in world units.
    std::vector<Vec2> WorldPoints() const;
    Rect Bounds() const override;
    void Draw(Renderer& renderer) override;
};

}  // namespace engine
