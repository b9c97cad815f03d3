// Interface elements that are scaled or turned through their transform (a pulsing button, a
// spinning badge): drawn grown and turned about their pivot, their children with them, and tapped
// where they are drawn rather than where the layout put them. Real engine, software target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/render/render_test_util.h"
#include "engine/ui/ui_text.h"
#include "ui_test_scene.h"

namespace engine {
namespace {

using test::BoxOf;
using test::Rgba;

constexpr Rgba kRed{255, 0, 0, 255};

// The box around every bright pixel: glyph edges, turned, are blended rather than pure white.
PixelRect BrightBox(const Image& image) {
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y)[0] >= 160) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? PixelRect{} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image Shot(test::UIScene& scene) {
    scene.Frame();
    Image shot;
    EXPECT_TRUE(scene.backend->ReadPixels(shot));
    return shot;
}

void ExpectBoxNear(const PixelRect& got, const PixelRect& want, int tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.w, want.w, tolerance);
    EXPECT_NEAR(got.h, want.h, tolerance);
}

TEST(TransformedElements, AnElementIsDrawnGrownAndTurnedAboutItsPivot) {
    struct Case {
        const char* what;
        Vec2 pivot;
        Vec3 scale;
        float rotation;
        PixelRect box;  // on screen, y down
        int tolerance;
    };
    // A 100-unit red square centred on the 1280x720 screen (one pixel a unit), or with its pivot at
    // its lower-left corner at the same place.
    const Case cases[] = {
        {"as laid out", {0.5f, 0.5f}, {1, 1, 1}, 0, {590, 310, 100, 100}, 0},
        {"grown half again", {0.5f, 0.5f}, {1.5f, 1.5f, 1}, 0, {565, 285, 150, 150}, 0},
        {"stretched wide and squashed", {0.5f, 0.5f}, {2, 0.5f, 1}, 0, {540, 335, 200, 50}, 0},
        {"turned an eighth", {0.5f, 0.5f}, {1, 1, 1}, 45, {569, 289, 142, 142}, 2},
        {"grown from its corner", {0, 0}, {2, 2, 1}, 0, {590, 210, 200, 200}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UIScene scene(1280, 720, true);
        SceneObject& canvas = scene.AddCanvas().Object();
        UIImage& square = scene.AddImage("Square", canvas, {640, 360}, {100, 100}, {1, 0, 0, 1});
        UIRect* rect = square.Object().GetComponent<UIRect>();
        rect->pivot = c.pivot;
        if (c.pivot.x == 0) rect->anchoredPosition = {590, 310};
        square.GetTransform().SetLocalScale(c.scale);
        square.GetTransform().SetLocalRotation(c.rotation);
        ExpectBoxNear(BoxOf(Shot(scene), kRed), c.box, c.tolerance);
    }
}

TEST(TransformedElements, AChildIsCarriedByItsParentsScaleAboutTheParentsPivot) {
    test::UIScene scene(1280, 720, true);
    SceneObject& canvas = scene.AddCanvas().Object();
    // A 400x300 panel in the middle (440..840 x 210..510), a 100-unit square inside it whose
    // centre is 50 units in from the panel's lower-left corner.
    UIRect& panel = scene.AddElement("Panel", canvas, {640, 360}, {400, 300});
    scene.AddImage("Square", panel.Object(), {50, 50}, {100, 100}, {1, 0, 0, 1});
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The square's centre (490, 260) moves half way to the panel's centre (640, 360): (565, 310).
    EXPECT_EQ(BoxOf(Shot(scene), kRed), (PixelRect{540, 720 - 335, 50, 50}));
}

TEST(TransformedElements, TapsFindAnElementWhereItIsDrawn) {
    test::UIScene scene;
    SceneObject& canvas = scene.AddCanvas().Object();
    UIImage& square = scene.AddImage("Square", canvas, {640, 360}, {100, 100});
    struct Case {
        const char* what;
        Vec3 scale;
        float rotation;
        Vec2 screen;  // pointer coordinates, y down
        bool hit;
    };
    const Case cases[] = {
        {"inside as laid out", {1, 1, 1}, 0, {680, 320}, true},
        {"beyond the laid-out edge but inside the grown square", {2, 2, 1}, 0, {730, 360}, true},
        {"inside the laid-out square but outside the shrunk one", {0.5f, 0.5f, 1}, 0, {680, 360}, false},
        {"on the tip of the turned square", {1, 1, 1}, 45, {705, 360}, true},
        {"in the laid-out corner the turn cut away", {1, 1, 1}, 45, {685, 315}, false},
        {"anywhere on a square scaled to nothing", {0, 0, 1}, 0, {640, 360}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        square.GetTransform().SetLocalScale(c.scale);
        square.GetTransform().SetLocalRotation(c.rotation);
        TapHit hit = scene.ui->Pick(c.screen);
        EXPECT_EQ(hit.hit == &square.Object(), c.hit);
    }
    // Where the pointer scripts aim: the centre as drawn.
    square.GetTransform().SetLocalScale({1, 1, 1});
    square.GetTransform().SetLocalRotation(0);
    square.Object().GetComponent<UIRect>()->pivot = {0, 0.5f};  // grows to the right of its left edge
    square.GetTransform().SetLocalScale({3, 1, 1});
    Vec2 centre;
    ASSERT_TRUE(square.Object().GetComponent<UIRect>()->ScreenCentre(centre));
    EXPECT_FLOAT_EQ(centre.x, 640 + 150);
    EXPECT_FLOAT_EQ(centre.y, 360);
}

TEST(TransformedElements, TextGrowsWithItsScaleAndTurnsWithItsElement) {
    auto textBox = [](Vec3 scale, float rotation) {
        test::UIScene scene(1280, 720, true);
        SceneObject& canvas = scene.AddCanvas().Object();
        UIRect& label = scene.AddElement("Label", canvas, {640, 360}, {600, 100});
        auto* text = label.Object().AddComponent<UIText>();
        text->text = "HHHHHH";
        text->fontSize = 40;
        label.GetTransform().SetLocalScale(scale);
        label.GetTransform().SetLocalRotation(rotation);
        return BrightBox(Shot(scene));
    };
    const PixelRect plain = textBox({1, 1, 1}, 0);
    ASSERT_GT(plain.w, 2 * plain.h) << "a row of letters is much wider than tall";
    const PixelRect grown = textBox({2, 2, 1}, 0);
    EXPECT_NEAR(grown.w, 2.0 * plain.w, 0.1 * plain.w);
    EXPECT_NEAR(grown.h, 2.0 * plain.h, 0.2 * plain.h);
    EXPECT_NEAR(grown.x + grown.w / 2.0, plain.x + plain.w / 2.0, 3) << "grown about the label's centre";
    // Turned by 30 degrees the row rises: its box is the turned rectangle's.
    const double a = 30 * std::numbers::pi / 180;
    const PixelRect turned = textBox({1, 1, 1}, 30);
    EXPECT_NEAR(turned.w, plain.w * std::cos(a) + plain.h * std::sin(a), 8);
    EXPECT_NEAR(turned.h, plain.w * std::sin(a) + plain.h * std::cos(a), 8);
    EXPECT_NEAR(turned.y + turned.h / 2.0, plain.y + plain.h / 2.0, 3);
}

}  // namespace
}  // namespace engine
