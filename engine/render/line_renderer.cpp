/*
 * Turns a list of points into a ribbon whose width and colour run from a start to an end value.
 * WorldPoints brings the stored positions into world units, and both Bounds and Draw begin with
 * its result, so they agree on where the line lies. Draw then works out a width and a colour per
 * point and leaves the geometry to AddPolyline.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

NILO_COMPONENT(LineRenderer) {
    type.Base("RendererComponent")
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
}

// An index outside the list is ignored and does not grow it; SetPositionCount can make room first.
void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(positions.size());
    // Only the points go through the transform. The widths are applied afterwards, so they are in
    // world units in both modes.
    Transform2D xf = useWorldSpace ? Transform2D{} : WorldTransform2D(GetTransform());
    for (const Vec3& p : positions) out.push_back(xf.Apply(p.xy()));
    return out;
}

Rect LineRenderer::Bounds() const {
    std::vector<Vec2> p = WorldPoints();
    if (p.empty()) {
        Vec3 at = GetTransform().Position();
        return {at.x, at.y, 0, 0};
    }
    float pad = 0.5f * std::max(startWidth, endWidth);
    float x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
    for (Vec2 q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

void LineRenderer::Draw(Renderer& renderer) {
    std::vector<Vec2> points = WorldPoints();
    if (points.size() < 2) return;
    size_t n = points.size();
    std::vector<float> widths(n);
    std::vector<Color> colors(n);
    for (size_t i = 0; i < n; ++i) {
        // Progress goes by index, not by distance: with 5 points and widths 0.1 to 0.5, point 2
        // gets t = 0.5 and width 0.3. In a loop, the closing segment blends from the end values
        // back to the start values.
        float t = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
        widths[i] = startWidth + (endWidth - startWidth) * t;
        colors[i] = {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                     startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
    }
    Mesh mesh;
    AddPolyline(mesh, points, widths, colors, loop);
    renderer.DrawMesh(mesh, {}, {1, 1, 1, 1});
}

}  // namespace engine
