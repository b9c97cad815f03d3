/*
 * Checks mesh building by geometry rather than by vertex lists: outlines are triangulated, cut or
 * stroked, and the result is measured. Area adds up the triangles and is compared with figures
 * known from plane geometry, so the tests don't depend on how a shape is cut into triangles.
 * Bounds and vertex positions cover what a total cannot show, such as a triangle left across a
 * split line.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Takes half the absolute cross product per triangle, so opposite windings don't cancel. An
// overlap counts twice, so a correct total speaks against both gaps and overlaps.
float Area(const Mesh& mesh) {
    float total = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
             c = mesh.vertices[mesh.indices[i + 2]].position;
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return total;
}

struct PolygonCase {
    const char* what;
    std::vector<Vec2> points;
    float area;
};

// The expected areas come from simple pieces: the L is 3 x 1 plus 1 x 2, and the spikes are two
// triangles of 0.5 on a 2 x 0.5 base.
TEST(MeshTest, EarClippingCoversSimplePolygonsExactly) {
    const PolygonCase cases[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
        {"clockwise square", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4},
        {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5},
        {"spikes", {{0, 0}, {0.5f, 1}, {1, 0}, {1.5f, 1}, {2, 0}, {2, -0.5f}, {0, -0.5f}}, 2},
        {"closing point repeated", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 0.5f},
        {"collinear points on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 2},
    };
    for (const PolygonCase& c : cases) {
        Mesh mesh;
        ASSERT_TRUE(AddPolygon(mesh, c.points, {1, 1, 1, 1})) << c.what;
        EXPECT_NEAR(Area(mesh), c.area, 1e-4f) << c.what;
    }
}

TEST(MeshTest, DegenerateOrCrossingOutlinesAreRefused) {
    const std::vector<Vec2> bad[] = {
        {{0, 0}, {1, 1}, {1, 0}, {0, 1}},  // bow tie
        {{0, 0}, {1, 0}},                  // two points
        {{0, 0}, {1, 0}, {2, 0}},          // no area
    };
    for (const auto& points : bad) {
        Mesh mesh;
        EXPECT_FALSE(AddPolygon(mesh, points, {1, 1, 1, 1}));
        EXPECT_TRUE(mesh.Empty());
    }
}

TEST(MeshTest, SplittingKeepsAreaAndLeavesNoTriangleAcrossTheLine) {
    Mesh mesh;
    AddConvexFan(mesh, RoundedRectPath({-1, -0.5f, 2, 1}, 0.3f, 0.01f), {1, 0, 0, 1});
    float before = Area(mesh);
    SplitAtX(mesh, -0.7f);
    SplitAtX(mesh, 0.7f);
    SplitAtY(mesh, 0.2f);
    EXPECT_NEAR(Area(mesh), before, 1e-4f);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        bool left = false, right = false;
        for (int k = 0; k < 3; ++k) {
            float x = mesh.vertices[mesh.indices[i + k]].position.x;
            // Vertices on the cut count for neither side; the 1e-5 margin absorbs rounding in the
            // split.
            left |= x < 0.7f - 1e-5f, right |= x > 0.7f + 1e-5f;
        }
        EXPECT_FALSE(left && right) << "triangle " << i / 3 << " straddles x = 0.7";
    }
}

TEST(MeshTest, PolylineWidthIsHeldAtTheJoint) {
    Mesh mesh;
    Vec2 points[] = {{0, 0}, {4, 0}, {4, 4}};
    AddPolyline(mesh, points, 0.2f, false, {1, 1, 1, 1});
    // Two 4-unit segments 0.2 wide, overlapping at the mitred corner: 1.6 less nothing.
    EXPECT_NEAR(Area(mesh), 1.6f, 0.02f);
    Rect b = mesh.Bounds();
    EXPECT_NEAR(b.x, 0, 1e-5f);
    EXPECT_NEAR(b.y, -0.1f, 1e-5f);
    EXPECT_NEAR(b.x + b.w, 4.1f, 1e-5f) << "the mitre reaches the outer corner";
}

TEST(MeshTest, CurvesAreCutFinelyEnough) {
    for (float radius : {0.05f, 0.5f, 5.0f}) {
        std::vector<Vec2> path = EllipsePath({0, 0}, {radius, radius}, 0.002f);
        // The chord's midpoint strays from the arc by at most the tolerance.
        Vec2 mid = (path[0] + path[1]) * 0.5f;
        // The gap between radius and chord midpoint is the largest error of that segment.
        EXPECT_LE(radius - mid.Length(), 0.002f + 1e-6f) << radius;
    }
}

}  // namespace
}  // namespace engine
