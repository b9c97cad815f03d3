/*
 * Checks how a 2D camera's position, size, viewport and rotation turn world points into pixels and
 * back. A table of cameras built by Make drives a round trip, which shows that the two directions
 * agree but not that either is right. A viewport worked out by hand then pins the actual pixels,
 * and the visible world rectangle is checked against the same scale.
 */
#include "engine/render/camera2d.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct CameraCase {
    const char* what;
    Camera2D camera;
    PixelSize screen;
};

Camera2D Make(Vec2 position, float size, Rect viewport, float rotation = 0) {
    Camera2D c;
    c.position = position;
    // Half the visible height in world units: a size of 5 shows 10 units from bottom to top.
    c.orthographicSize = size;
    c.viewport = viewport;
    c.rotation = rotation;
    return c;
}

const CameraCase kCameras[] = {
    {"full screen at the origin", Make({0, 0}, 5, {0, 0, 1, 1}), {1280, 720}},
    {"moved and zoomed out", Make({37.5f, -12}, 8, {0, 0, 1, 1}), {1280, 720}},
    {"left three quarters", Make({3, 1}, 5, {0, 0, 0.75f, 1}), {1280, 720}},
    {"strip on the right", Make({100, 0}, 4, {0.75f, 0.1f, 0.25f, 0.8f}), {1280, 720}},
    {"turned camera", Make({-2, 4}, 5, {0.1f, 0.2f, 0.5f, 0.5f}, 30), {800, 600}},
};

TEST(Camera2DTest, ScreenToWorldUndoesWorldToScreen) {
    // Some points, such as (-40, 17) for the first camera, lie outside the view. They must convert
    // like the rest and not be clamped to the viewport.
    const Vec2 points[] = {{0, 0}, {1.25f, -3.5f}, {-40, 17}, {100.5f, 2}};
    for (const CameraCase& c : kCameras)
        for (Vec2 p : points) {
            Vec2 back = ScreenToWorld(c.camera, WorldToScreen(c.camera, p, c.screen), c.screen);
            EXPECT_NEAR(back.x, p.x, 1e-3f) << c.what;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << c.what;
        }
}

TEST(Camera2DTest, WorldIsYUpAndScreenIsYDownInsideTheViewport) {
    Camera2D strip = Make({100, 0}, 4, {0.75f, 0.25f, 0.25f, 0.5f});
    PixelSize screen{1000, 800};
    // Viewport: x 750..1000; y from the bottom 200..600, i.e. rows 200..600 from the top.
    EXPECT_EQ(ViewportPixels(strip, screen), (PixelRect{750, 200, 250, 400}));
    EXPECT_FLOAT_EQ(PixelsPerUnit(strip, screen), 50.0f);  // 400 px show 8 units
    Vec2 centre = WorldToScreen(strip, {100, 0}, screen);
    EXPECT_FLOAT_EQ(centre.x, 875);
    EXPECT_FLOAT_EQ(centre.y, 400);
    Vec2 upRight = WorldToScreen(strip, {101, 1}, screen);
    EXPECT_FLOAT_EQ(upRight.x, 925);  // right is right
    EXPECT_FLOAT_EQ(upRight.y, 350);  // up in the world is up the screen: a smaller row
    EXPECT_TRUE(ViewportContains(strip, centre, screen));
    EXPECT_FALSE(ViewportContains(strip, {700, 400}, screen));
}

TEST(Camera2DTest, VisibleRectCoversTheViewport) {
    Camera2D level = Make({10, 2}, 5, {0, 0, 0.5f, 1});
    Rect seen = VisibleWorldRect(level, {1600, 900});  // 800 x 900 px: 10 units tall
    EXPECT_NEAR(seen.h, 10, 1e-4f);
    // The scale is 900 / 10 = 90 px a unit, so 800 px show about 8.89 units.
    EXPECT_NEAR(seen.w, 10 * 800.0f / 900.0f, 1e-3f);
    EXPECT_NEAR(seen.x + seen.w / 2, 10, 1e-4f);
    EXPECT_NEAR(seen.y + seen.h / 2, 2, 1e-4f);
}

}  // namespace
}  // namespace engine
