#pragma once
// A sprite: art as data. Either vector shapes (tessellated once into a mesh) or an image, with a
// pivot (the point placed at the object's position), bounds, and optional nine-slice borders that
// keep the corners as drawn when the sprite is stretched.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

enum class ShapeKind { Rect, RoundedRect, Circle, Ellipse, Polygon, Line, Gradient };
const char* ShapeKindName(ShapeKind kind);

// One shape as written in the definition file; kept for tools and tests, drawing uses the mesh.
struct SpriteShape {
    ShapeKind kind = ShapeKind::Rect;
    Vec2 offset;
    float rotation = 0;
    Vec2 size;                 // Rect, RoundedRect, Gradient
    float radius = 0;          // RoundedRect corner, Circle
    Vec2 radii;                // Ellipse
    std::vector<Vec2> points;  // Polygon, Line
    float width = 0;           // Line
    bool closed = false;       // Line
    Color fill;
    Color top, bottom;         // Gradient
    bool hasOutline = false;
    Color outline;
    float outlineWidth = 0;
};

// Distances from the bounds' edges that stay unstretched, in local units.
struct SliceBorders {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool Any() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
};

struct Sprite {
    std::string name;
    std::string sourceFile;  // where it was defined, for messages
    std::vector<SpriteShape> shapes;

    // Local units relative to the pivot: the pivot is the origin of mesh and bounds.
    Mesh mesh;
    Rect bounds;
    SliceBorders slice;

    // Image sprites: the pixels (shared by copies), how many pixels make a unit.
    std::shared_ptr<const Image> image;
    float pixelsPerUnit = 100;

    bool IsImage() const { return image != nullptr; }
    Vec2 Size() const { return {bounds.w, bounds.h}; }
};

// Where the mesh's vertices go when drawn at another size: the nine-slice warp. Corners (the
// borders) keep their size; the middle stretches; the pivot keeps its relative place.
Rect SlicedBounds(const Sprite& sprite, Vec2 size);
Vec2 WarpSliced(const Sprite& sprite, const Rect& target, Vec2 local);

// Builds mesh and bounds from the shapes (vector sprites) or the image (image sprites), and cuts
// the mesh along the slice lines so the warp is exact. pivot is in local units of the shapes, or
// in 0..1 of the image for image sprites.
void BuildSpriteMesh(Sprite& sprite, Vec2 pivot);
// The second half of BuildSpriteMesh: cuts a mesh built without slice borders along the borders
// set since (the bounds stay as they are).
void CutSpriteMeshAtSlices(Sprite& sprite);

// The darker shade of a fill that outlines default to.
Color OutlineShade(const Color& fill);

}  // namespace engine
