#pragma once
// An orthographic 2D camera as plain data, and the conversions between world units (y up) and the
// target's pixels (y down).
#include "engine/render/render_types.h"

namespace engine {

struct Camera2D {
    Vec2 position;                  // world point at the centre of the viewport
    float rotation = 0;             // degrees; the view turns with the camera
    float orthographicSize = 5;     // half the visible height, in world units
    Rect viewport{0, 0, 1, 1};      // part of the target in 0..1, lower-left origin
    float depth = 0;                // lower depth draws first
    Color background{0, 0, 0, 1};
    bool clearBackground = true;    // false: draws over what lower-depth cameras left
    TextureId target = kNoTexture;  // an off-screen target, or the screen
};

// The viewport in whole pixels of a target of the given size (edges rounded, clamped).
PixelRect ViewportPixels(const Camera2D& camera, PixelSize targetSize);
float PixelsPerUnit(const Camera2D& camera, PixelSize targetSize);

Vec2 WorldToScreen(const Camera2D& camera, Vec2 world, PixelSize targetSize);
Vec2 ScreenToWorld(const Camera2D& camera, Vec2 screen, PixelSize targetSize);
bool ViewportContains(const Camera2D& camera, Vec2 screen, PixelSize targetSize);
// Axis-aligned world box of everything the camera can show, for culling.
Rect VisibleWorldRect(const Camera2D& camera, PixelSize targetSize);

bool Overlaps(const Rect& a, const Rect& b);

}  // namespace engine
