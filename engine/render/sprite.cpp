#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Sprite meshes are cut once in local units; 2 thousandths of a unit is under half a pixel for a
// unit 200 pixels tall.
constexpr float kTolerance = 0.002f;
constexpr float kWeldDistance = 0.03f;

void AddShape(Mesh& mesh, const SpriteShape& s) {
    Mesh local;
    std::vector<Vec2> path;
    Rect box{-s.size.x / 2, -s.size.y / 2, s.size.x, s.size.y};
    switch (s.kind) {
        case ShapeKind::Rect:
            path = RectPath(box);
            AddRect(local, box, s.fill);
            break;
        case ShapeKind::RoundedRect:
            path = RoundedRectPath(box, s.radius, kTolerance);
            AddRoundedRect(local, box, s.radius, kTolerance, s.fill);
            break;
        case ShapeKind::Circle:
            path = EllipsePath({}, {s.radius, s.radius}, kTolerance);
            AddConvexFan(local, path, s.fill);
            break;
        case ShapeKind::Ellipse:
            path = EllipsePath({}, s.radii, kTolerance);
            AddConvexFan(local, path, s.fill);
            break;
        case ShapeKind::Polygon:
            path = s.points;
            AddPolygon(local, path, s.fill);
            break;
        case ShapeKind::Line:
            AddPolyline(local, s.points, s.width, s.closed, s.fill);
            break;
        case ShapeKind::Gradient:
            path = RectPath(box);
            AddVerticalGradient(local, box, s.top, s.bottom);
            break;
    }
    if (s.hasOutline && s.outlineWidth > 0 && path.size() >= 2)
        AddPolyline(local, path, s.outlineWidth, true, s.outline);
    Transform2D xf{s.offset, s.rotation, {1, 1}};
    for (MeshVertex& v : local.vertices) v.position = xf.Apply(v.position);
    mesh.Append(local);
}

// Piecewise-linear map of one axis: [lo, lo+a] keeps its length, [hi-b, hi] too, the middle
// stretches; when the new span is shorter than both borders, everything shrinks alike.
float WarpAxis(float v, float lo, float hi, float a, float b, float newLo, float newHi) {
    float newSpan = newHi - newLo;
    if (a + b > newSpan && a + b > 0) {
        float k = newSpan / (a + b);
        if (v <= lo + a) return newLo + (v - lo) * k;
        if (v >= hi - b) return newHi - (hi - v) * k;
        return newLo + a * k;  // the middle collapses
    }
    if (v <= lo + a) return newLo + (v - lo);
    if (v >= hi - b) return newHi - (hi - v);
    float mid = (hi - b) - (lo + a);
    if (mid <= 0) return newLo + a;
    return newLo + a + (v - (lo + a)) * ((newHi - b) - (newLo + a)) / mid;
}

}  // namespace

const char* ShapeKindName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Rect: return "rect";
        case ShapeKind::RoundedRect: return "roundedRect";
        case ShapeKind::Circle: return "circle";
        case ShapeKind::Ellipse: return "ellipse";
        case ShapeKind::Polygon: return "polygon";
        case ShapeKind::Line: return "line";
        case ShapeKind::Gradient: return "gradient";
    }
    return "?";
}

Color OutlineShade(const Color& fill) { return {fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f, fill.a}; }

Rect SlicedBounds(const Sprite& sprite, Vec2 size) {
    const Rect& b = sprite.bounds;
    // The pivot (the origin) keeps its relative place inside the new size.
    float fx = b.w > 0 ? -b.x / b.w : 0.5f, fy = b.h > 0 ? -b.y / b.h : 0.5f;
    return {-fx * size.x, -fy * size.y, size.x, size.y};
}

Vec2 WarpSliced(const Sprite& sprite, const Rect& t, Vec2 p) {
    const Rect& b = sprite.bounds;
    const SliceBorders& s = sprite.slice;
    return {WarpAxis(p.x, b.x, b.x + b.w, s.left, s.right, t.x, t.x + t.w),
            WarpAxis(p.y, b.y, b.y + b.h, s.bottom, s.top, t.y, t.y + t.h)};
}

void BuildSpriteMesh(Sprite& sprite, Vec2 pivot) {
    sprite.mesh.Clear();
    if (sprite.image) {
        float w = sprite.image->width / sprite.pixelsPerUnit, h = sprite.image->height / sprite.pixelsPerUnit;
        Rect r{-pivot.x * w, -pivot.y * h, w, h};
        AddRect(sprite.mesh, r, {1, 1, 1, 1});
        sprite.bounds = r;
    } else {
        for (const SpriteShape& shape : sprite.shapes) AddShape(sprite.mesh, shape);
        for (MeshVertex& v : sprite.mesh.vertices) v.position -= pivot;
        sprite.bounds = sprite.mesh.Bounds();
    }
    CutSpriteMeshAtSlices(sprite);
}

void CutSpriteMeshAtSlices(Sprite& sprite) {
    if (sprite.slice.Any()) {
        const Rect& b = sprite.bounds;
        const SliceBorders& s = sprite.slice;
        // Corners drawn to the border usually end a hair (half an outline) short of the slice line.
        // Cutting there would leave slivers that flip when the software target snaps corners to
        // pixels, opening holes; moving such vertices onto the line costs nothing visible (they
        // sit where a curve meets a straight edge, so they slide along it).
        auto weld = [&](float line, bool alongX) {
            for (MeshVertex& v : sprite.mesh.vertices) {
                float& c = alongX ? v.position.x : v.position.y;
                if (std::fabs(c - line) < kWeldDistance) c = line;
            }
        };
        auto cut = [&](float line, bool alongX) {
            if (!sprite.image) weld(line, alongX);
            if (alongX) SplitAtX(sprite.mesh, line);
            else SplitAtY(sprite.mesh, line);
        };
        if (s.left > 0) cut(b.x + s.left, true);
        if (s.right > 0) cut(b.x + b.w - s.right, true);
        if (s.bottom > 0) cut(b.y + s.bottom, false);
        if (s.top > 0) cut(b.y + b.h - s.top, false);
    }
}

}  // namespace engine
