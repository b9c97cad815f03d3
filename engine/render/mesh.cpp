/*
 * Builds triangle lists for rectangles, ellipses, polygons and lines, and cuts finished meshes
 * along an axis. Curves are first flattened to points, with SegmentsForArc choosing how many, and
 * the outline then goes to a fan, the ear clipper or the polyline builder. The Add functions
 * append to the mesh they are given, so their indices are taken relative to the vertices already
 * there. Outlines run counter-clockwise with y pointing up, and the ear clipper's corner test
 * relies on that direction.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2, halved to 1.
float SignedArea(std::span<const Vec2> p) {
    float area = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
    return area * 0.5f;
}

// The point is inside when it lies on the same side of all three edges, whichever way the triangle
// winds. A zero counts for neither side, so points on the border are inside too.
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
    bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0, hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(hasNeg && hasPos);
}

// Each segment's ends must lie strictly on opposite sides of the other segment. Segments that only
// touch, or overlap on one line, do not count as crossing.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

MeshVertex Lerp(const MeshVertex& a, const MeshVertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)},
            {mix(a.uv.x, b.uv.x), mix(a.uv.y, b.uv.y)}};
}

// The corners of one piece of a cut triangle.
struct Corners {
    int at[4];
    int count = 0;
    void Add(int index) { at[count++] = index; }
};

// Splits along one axis: side(v) is the signed distance of a vertex from the cutting line.
template <typename Side>
void SplitAlong(Mesh& mesh, Side side) {
    std::vector<int> out;
    out.reserve(mesh.indices.size());
    constexpr float eps = 1e-6f;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        int idx[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        float s[3];
        bool neg = false, pos = false;
        for (int k = 0; k < 3; ++k) {
            s[k] = side(mesh.vertices[idx[k]].position);
            neg |= s[k] < -eps, pos |= s[k] > eps;
        }
        if (!(neg && pos)) {
            out.insert(out.end(), idx, idx + 3);
            continue;
        }
        // Walk the triangle's edges, emitting a polygon on each side of the line. A line cuts a
        // triangle into pieces of at most four corners.
        Corners below, above;
        for (int k = 0; k < 3; ++k) {
            int a = idx[k], b = idx[(k + 1) % 3];
            float sa = s[k], sb = s[(k + 1) % 3];
            // A corner within eps of the line goes to both pieces, and no cut is made on its
            // edges. This avoids slivers and keeps each piece within the four slots of Corners.
            if (sa <= eps) below.Add(a);
            if (sa >= -eps) above.Add(a);
            if ((sa < -eps && sb > eps) || (sa > eps && sb < -eps)) {
                // The distances have opposite signs, so the fraction lies between 0 and 1: for sa
                // = -1 and sb = 3 it is -1 / -4 = 0.25, a quarter of the way from a to b.
                MeshVertex v = Lerp(mesh.vertices[a], mesh.vertices[b], sa / (sa - sb));
                mesh.vertices.push_back(v);
                int m = static_cast<int>(mesh.vertices.size()) - 1;
                below.Add(m);
                above.Add(m);
            }
        }
        // Each piece is convex, so a fan from its first corner fills it: 3 corners give one
        // triangle, 4 give two. Corners were added in walking order, which keeps the winding of
        // the original triangle.
        for (const Corners* poly : {&below, &above})
            for (int k = 1; k + 1 < poly->count; ++k)
                out.insert(out.end(), {poly->at[0], poly->at[k], poly->at[k + 1]});
    }
    mesh.indices = std::move(out);
}

}  // namespace

// The other mesh counts its vertices from 0, so its indices are shifted: appended after 10
// vertices, its index 2 becomes 12.
void Mesh::Append(const Mesh& other) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(base + i);
}

Rect Mesh::Bounds() const {
    if (vertices.empty()) return {};
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const MeshVertex& v : vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A chord over angle s strays radius * (1 - cos(s / 2)) from the arc; setting that equal to
// tolerance gives the step. For radius 10 and tolerance 0.1 the step is about 0.283, so a full
// circle needs 22.2, rounded up to 23. The cap of 256 takes precedence over the tolerance on very
// large curves.
int SegmentsForArc(float radius, float tolerance, float arcRadians) {
    // An arc this small is cut into quarter turns. Handling it here also keeps the acos argument
    // below from going negative.
    if (radius <= tolerance) return std::max(1, static_cast<int>(std::ceil(arcRadians / (kPi / 2))));
    float step = 2.0f * std::acos(1.0f - tolerance / radius);
    int n = static_cast<int>(std::ceil(arcRadians / step));
    return std::clamp(n, 2, 256);
}

std::vector<Vec2> RectPath(const Rect& r) {
    return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
}

std::vector<Vec2> RoundedRectPath(const Rect& r, float radius, float tolerance) {
    // Two corners must fit along the shorter side, so a 4 x 2 rectangle allows a radius of at most
    // 1.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.w, r.h));
    if (radius <= 0) return RectPath(r);
    int per = SegmentsForArc(radius, tolerance, kPi / 2);
    std::vector<Vec2> path;
    path.reserve(4 * (per + 1));
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = -kPi / 2 + corner * (kPi / 2);
        // Both ends of the quarter turn are included, giving per + 1 points a corner. The straight
        // sides come from joining one corner's last point to the next corner's first.
        for (int i = 0; i <= per; ++i) {
            float a = start + (kPi / 2) * i / per;
            path.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return path;
}

std::vector<Vec2> EllipsePath(Vec2 center, Vec2 radii, float tolerance) {
    std::vector<Vec2> path;
    EllipsePath(center, radii, tolerance, path);
    return path;
}

void EllipsePath(Vec2 center, Vec2 radii, float tolerance, std::vector<Vec2>& out) {
    // The larger radius sets the count, so the flatter direction is at least as finely cut. The
    // minimum of 8 keeps tiny ellipses from turning into squares.
    int n = std::max(8, SegmentsForArc(std::max(radii.x, radii.y), tolerance, 2 * kPi));
    out.resize(n);
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        out[i] = {center.x + radii.x * std::cos(a), center.y + radii.y * std::sin(a)};
    }
}

void AddRect(Mesh& mesh, const Rect& r, const Color& color) {
    // Texture v runs against y: the lower edge gets 1 and the upper edge 0, so row 0 of an image
    // ends up at the top.
    int a = mesh.Add({r.x, r.y}, color, {0, 1});
    int b = mesh.Add({r.x + r.w, r.y}, color, {1, 1});
    int c = mesh.Add({r.x + r.w, r.y + r.h}, color, {1, 0});
    int d = mesh.Add({r.x, r.y + r.h}, color, {0, 0});
    mesh.Triangle(a, b, c);
    mesh.Triangle(a, c, d);
}

void AddVerticalGradient(Mesh& mesh, const Rect& r, const Color& top, const Color& bottom) {
    int a = mesh.Add({r.x, r.y}, bottom);
    int b = mesh.Add({r.x + r.w, r.y}, bottom);
    int c = mesh.Add({r.x + r.w, r.y + r.h}, top);
    int d = mesh.Add({r.x, r.y + r.h}, top);
    mesh.Triangle(a, b, c);
    mesh.Triangle(a, c, d);
}

void AddRoundedRect(Mesh& mesh, const Rect& r, float radius, float tolerance, const Color& color) {
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.w, r.h));
    if (radius <= 0) {
        AddRect(mesh, r, color);
        return;
    }
    float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
    // The column, the bands and the corner fans meet without overlapping, so a translucent colour
    // is not blended twice. A 10 x 6 rectangle with radius 2 has a 6 x 6 column, two 2 x 2 bands
    // and four quarter discs.
    float ix0 = x0 + radius, ix1 = x1 - radius, iy0 = y0 + radius, iy1 = y1 - radius;
    // Middle column, full height; left and right bands between the corners.
    AddRect(mesh, {ix0, y0, ix1 - ix0, y1 - y0}, color);
    AddRect(mesh, {x0, iy0, radius, iy1 - iy0}, color);
    AddRect(mesh, {ix1, iy0, radius, iy1 - iy0}, color);
    int per = SegmentsForArc(radius, tolerance, kPi / 2);
    const Vec2 centres[4] = {{ix1, iy0}, {ix1, iy1}, {ix0, iy1}, {ix0, iy0}};
    for (int corner = 0; corner < 4; ++corner) {
        int c = mesh.Add(centres[corner], color);
        float start = -kPi / 2 + corner * (kPi / 2);
        int prev = -1;
        for (int i = 0; i <= per; ++i) {
            float a = start + (kPi / 2) * i / per;
            int v = mesh.Add({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)}, color);
            if (prev >= 0) mesh.Triangle(c, prev, v);
            prev = v;
        }
    }
}

void AddConvexFan(Mesh& mesh, std::span<const Vec2> path, const Color& color) {
    if (path.size() < 3) return;
    // The average of the points lies inside a convex outline, so no fan triangle folds over. The
    // modulo in the last loop joins the final point to the first.
    Vec2 centre;
    for (Vec2 p : path) centre += p;
    centre = centre / static_cast<float>(path.size());
    int c = mesh.Add(centre, color);
    int first = static_cast<int>(mesh.vertices.size());
    for (Vec2 p : path) mesh.Add(p, color);
    int n = static_cast<int>(path.size());
    for (int i = 0; i < n; ++i) mesh.Triangle(c, first + i, first + (i + 1) % n);
}

bool IsSimplePolygon(std::span<const Vec2> p) {
    size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// Works on a cleaned copy of the outline and clips one corner at a time until a triangle is left.
// All checks that can fail come before the first vertex is added, which leaves the mesh untouched
// on false.
bool AddPolygon(Mesh& mesh, std::span<const Vec2> points, const Color& color) {
    // Drop repeated points, including a closing point equal to the first.
    std::vector<Vec2> p;
    for (Vec2 q : points)
        if (p.empty() || (q - p.back()).Length() > 1e-7f) p.push_back(q);
    while (p.size() > 1 && (p.front() - p.back()).Length() <= 1e-7f) p.pop_back();
    if (p.size() < 3 || std::fabs(SignedArea(p)) < 1e-9f || !IsSimplePolygon(p)) return false;
    // The ear test below takes a positive cross product as a convex corner, which holds only for
    // counter-clockwise order.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());

    int base = static_cast<int>(mesh.vertices.size());
    for (Vec2 q : p) mesh.Add(q, color);
    std::vector<int> ring(p.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<int> tris;
    // An upper bound on passes. Each pass either removes one corner or leaves the loop, so n - 3
    // passes are the most that can happen.
    size_t guard = ring.size() * ring.size();
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            int ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            // For a = (0,0), b = (1,0), c = (1,1) the product is 1, a left turn and so a
            // candidate. Another ring corner inside or on the border of the triangle still rules
            // it out.
            if (Cross(b - a, c - b) <= 0) continue;  // reflex or flat corner: not an ear
            bool empty = true;
            for (int k : ring)
                if (k != ia && k != ib && k != ic && PointInTriangle(p[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            tris.insert(tris.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only collinear leftovers remain: they add no area.
            break;
        }
    }
    if (ring.size() == 3) tris.insert(tris.end(), {ring[0], ring[1], ring[2]});
    // tris holds positions in p, and p was added in order from base, so adding base gives mesh
    // indices.
    for (int i : tris) mesh.indices.push_back(base + i);
    return true;
}

void AddPolyline(Mesh& mesh, std::span<const Vec2> points, float width, bool closed, const Color& color) {
    std::vector<float> widths(points.size(), width);
    std::vector<Color> colors(points.size(), color);
    AddPolyline(mesh, points, widths, colors, closed);
}

// Gives each point two vertices, one on either side of the line, and joins neighbouring pairs into
// quads. If the spans differ in length, the shortest decides how many points are used. Of repeated
// points the first survives, with its own width and colour; the rest must go because normalOf
// would divide by a zero length.
void AddPolyline(Mesh& mesh, std::span<const Vec2> points, std::span<const float> widths,
                 std::span<const Color> colors, bool closed) {
    std::vector<Vec2> p;
    std::vector<float> w;
    std::vector<Color> col;
    for (size_t i = 0; i < points.size() && i < widths.size() && i < colors.size(); ++i)
        if (p.empty() || (points[i] - p.back()).Length() > 1e-7f) {
            p.push_back(points[i]);
            w.push_back(widths[i]);
            col.push_back(colors[i]);
        }
    if (closed)
        while (p.size() > 2 && (p.front() - p.back()).Length() <= 1e-7f) p.pop_back(), w.pop_back(), col.pop_back();
    size_t n = p.size();
    if (n < 2) return;
    auto normalOf = [&](size_t i) {  // left normal of segment i -> i+1
        Vec2 d = p[(i + 1) % n] - p[i];
        float len = d.Length();
        return Vec2{-d.y / len, d.x / len};
    };
    size_t segments = closed ? n : n - 1;
    int first = static_cast<int>(mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        float half = std::max(w[i], 0.0f) * 0.5f;
        Vec2 offset;
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        if (hasPrev && hasNext) {
            // The joint lies along the average of both segment normals. At a right-angle turn
            // cosHalf is 0.707, so the offset is 1.41 times half the width, which keeps both
            // segments at full width. The floor of 0.25 limits it to 4 times.
            Vec2 n0 = normalOf((i + n - 1) % n), n1 = normalOf(i);
            Vec2 m = n0 + n1;
            float len = m.Length();
            if (len < 1e-6f) {
                offset = n1 * half;  // the line turns back on itself
            } else {
                m = m / len;
                // Mitre length grows as 1/cos of half the turn; clamp it on sharp turns.
                float cosHalf = std::max(m.x * n1.x + m.y * n1.y, 0.25f);
                offset = m * (half / cosHalf);
            }
        } else {
            // The end of an open line has just one segment to follow, so it is cut square, flush
            // with the point.
            offset = normalOf(hasNext ? i : i - 1) * half;
        }
        mesh.Add(p[i] + offset, col[i]);
        mesh.Add(p[i] - offset, col[i]);
    }
    for (size_t s = 0; s < segments; ++s) {
        // Point i owns vertices first + 2i (left) and first + 2i + 1 (right). The modulo matters
        // only when closed: with 4 points, segment 3 runs from first + 6 back to first.
        int a = first + static_cast<int>(2 * s), b = first + static_cast<int>(2 * ((s + 1) % n));
        mesh.Triangle(a, a + 1, b + 1);
        mesh.Triangle(a, b + 1, b);
    }
}

void SplitAtX(Mesh& mesh, float at) {
    SplitAlong(mesh, [at](Vec2 v) { return v.x - at; });
}

void SplitAtY(Mesh& mesh, float at) {
    SplitAlong(mesh, [at](Vec2 v) { return v.y - at; });
}

}  // namespace engine
