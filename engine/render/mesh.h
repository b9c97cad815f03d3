#pragma once
// Triangle meshes in local units and the shape builders that fill them. Every shape the renderer
// draws, immediate or from a sprite definition, becomes triangles here first.
#include <span>
#include <vector>

#include "engine/render/render_types.h"

namespace engine {

struct MeshVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // three per triangle

    bool Empty() const { return indices.empty(); }
    void Clear() { vertices.clear(), indices.clear(); }
    int Add(Vec2 position, const Color& color, Vec2 uv = {}) {
        vertices.push_back({position, color, uv});
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    void Append(const Mesh& other);
    // Axis-aligned box of all vertices; an empty rect for an empty mesh.
    Rect Bounds() const;
};

// How finely curves are cut: enough segments that a chord strays at most `tolerance` (in the
// radius's units) from the true arc.
int SegmentsForArc(float radius, float tolerance, float arcRadians);

// Closed outlines (counter-clockwise) of the curved shapes, for fills and outlines alike.
std::vector<Vec2> RectPath(const Rect& r);
std::vector<Vec2> RoundedRectPath(const Rect& r, float radius, float tolerance);
std::vector<Vec2> EllipsePath(Vec2 center, Vec2 radii, float tolerance);
// The same into a list the caller keeps (drawn every frame: no allocation once it is big enough).
void EllipsePath(Vec2 center, Vec2 radii, float tolerance, std::vector<Vec2>& out);

void AddRect(Mesh& mesh, const Rect& r, const Color& color);
void AddVerticalGradient(Mesh& mesh, const Rect& r, const Color& top, const Color& bottom);
// A rounded rectangle as a middle cross and four corner fans: small triangles near the edge
// rasterise truer than long slivers from the centre.
void AddRoundedRect(Mesh& mesh, const Rect& r, float radius, float tolerance, const Color& color);
// A convex outline as a fan from its centre: ellipses.
void AddConvexFan(Mesh& mesh, std::span<const Vec2> path, const Color& color);
// Any simple polygon, convex or concave, either winding, by ear clipping. Returns false when the
// outline is degenerate or crosses itself (nothing is added then).
bool AddPolygon(Mesh& mesh, std::span<const Vec2> points, const Color& color);
// A line of the given width centred on the points; joints are mitred (clamped on sharp turns).
void AddPolyline(Mesh& mesh, std::span<const Vec2> points, float width, bool closed, const Color& color);
// The same with a width and a colour per point (line renderers taper and fade along the line).
void AddPolyline(Mesh& mesh, std::span<const Vec2> points, std::span<const float> widths,
                 std::span<const Color> colors, bool closed);

// Cuts every triangle along the vertical line x = at (or horizontal y = at), so that afterwards no
// triangle straddles it. Colours and uvs are interpolated at the new corners.
void SplitAtX(Mesh& mesh, float at);
void SplitAtY(Mesh& mesh, float at);

// True when no two non-adjacent edges of the closed outline cross.
bool IsSimplePolygon(std::span<const Vec2> points);

}  // namespace engine
