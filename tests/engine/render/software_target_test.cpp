// Pixel checks on the software target: what is drawn in world units lands on the pixels the camera
// says, in the viewport it says, and nowhere else.
#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "render_test_util.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using test::BoxOf;
using test::CountOf;
using test::PixelAt;
using test::Rgba;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Rgba kRedPx{255, 0, 0, 255};
constexpr Rgba kBluePx{0, 0, 255, 255};
constexpr Rgba kBlackPx{0, 0, 0, 255};

class SoftwareTarget : public ::testing::Test {
protected:
    void SetUp() override {
        backend = CreateSoftwareBackend(200, 100);
        ASSERT_NE(backend, nullptr);
        renderer = std::make_unique<Renderer>(*backend);
        renderer->BeginFrame({0, 0, 0, 1});
    }
    Image Pixels() {
        Image image;
        EXPECT_TRUE(backend->ReadPixels(image));
        return image;
    }
    static Camera2D CameraAt(Vec2 position, float size, Rect viewport, Color background = {0, 0, 0, 1}) {
        Camera2D c;
        c.position = position;
        c.orthographicSize = size;
        c.viewport = viewport;
        c.background = background;
        return c;
    }

    std::unique_ptr<RenderBackend> backend;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(SoftwareTarget, RectLandsOnTheExpectedPixels) {
    // 100 px show 10 units: 10 px a unit, world origin at pixel (100, 50).
    renderer->BeginCamera(CameraAt({0, 0}, 5, {0, 0, 1, 1}));
    renderer->FillRect({1, 1, 2, 1}, {}, kRed);
    renderer->EndCamera();
    Image image = Pixels();
    EXPECT_EQ(BoxOf(image, kRedPx), (PixelRect{110, 30, 20, 10}));
    EXPECT_EQ(CountOf(image, kRedPx), 200);
}

TEST_F(SoftwareTarget, TransformPlacesRotatesAndScales) {
    renderer->BeginCamera(CameraAt({0, 0}, 5, {0, 0, 1, 1}));
    // A 1 x 0.5 rect centred on its origin, scaled 2x, turned a quarter: 1 wide, 2 tall at (-3, 1).
    renderer->FillRect({-0.5f, -0.25f, 1, 0.5f}, {{-3, 1}, 90, {2, 2}}, kRed);
    renderer->EndCamera();
    EXPECT_EQ(BoxOf(Pixels(), kRedPx), (PixelRect{65, 30, 10, 20}));
}

TEST_F(SoftwareTarget, CameraWithViewportDrawsOnlyInsideIt) {
    // Right half of the screen, seen around (50, 0): 10 px a unit, origin at (150, 50).
    Camera2D right = CameraAt({50, 0}, 5, {0.5f, 0, 0.5f, 1}, {0, 0, 1, 1});
    renderer->BeginCamera(right);
    renderer->FillRect({50, 0, 2, 2}, {}, kRed);
    renderer->FillRect({44, -1, 3, 1}, {}, kRed);  // 60..30 px left of the centre: partly outside
    renderer->EndCamera();
    Image image = Pixels();
    EXPECT_EQ(PixelAt(image, 155, 45), kRedPx);
    EXPECT_EQ(PixelAt(image, 49, 50), kBlackPx) << "left of the viewport is untouched";
    EXPECT_EQ(PixelAt(image, 120, 80), kBluePx) << "the camera clears only its viewport";
    // The cut-off rect reaches the viewport's left edge and stops there.
    PixelRect cut = BoxOf(image, kRedPx);
    EXPECT_EQ(cut.x, 100);
    EXPECT_EQ(BoxOf(image, kBluePx), (PixelRect{100, 0, 100, 100}));
}

TEST_F(SoftwareTarget, TwoCamerasShowOneWorldInTwoViewports) {
    // The level fills the left 3/4, the strip camera the right 1/4 looking elsewhere in the world.
    Camera2D level = CameraAt({0, 0}, 5, {0, 0, 0.75f, 1});
    Camera2D strip = CameraAt({100, 0}, 2.5f, {0.75f, 0, 0.25f, 1}, {0, 0, 1, 1});
    strip.depth = 1;
    auto drawWorld = [&] {
        renderer->FillRect({-0.5f, -0.5f, 1, 1}, {}, kRed);           // near the level's centre
        renderer->FillRect({99.5f, -0.5f, 1, 1}, {}, {0, 1, 0, 1});   // near the strip's centre
    };
    for (const Camera2D* cam : {&level, &strip}) {
        renderer->BeginCamera(*cam);
        drawWorld();
        renderer->EndCamera();
    }
    Image image = Pixels();
    // Level: 150 x 100 px, 10 px a unit, centre (75, 50).
    EXPECT_EQ(BoxOf(image, kRedPx), (PixelRect{70, 45, 10, 10}));
    // Strip: 50 x 100 px, 20 px a unit, centre (175, 50).
    EXPECT_EQ(BoxOf(image, Rgba{0, 255, 0, 255}), (PixelRect{165, 40, 20, 20}));
    EXPECT_EQ(PixelAt(image, 151, 5), kBluePx);
}

TEST_F(SoftwareTarget, ClipRectMasksDrawing) {
    renderer->BeginCamera(CameraAt({0, 0}, 5, {0, 0, 1, 1}));
    renderer->PushClip({0, 0, 1, 1});
    renderer->FillRect({-5, -5, 10, 10}, {}, kRed);
    renderer->PopClip();
    renderer->FillRect({-9, -4, 1, 1}, {}, kBlue);  // after the pop: unmasked again
    renderer->EndCamera();
    Image image = Pixels();
    EXPECT_EQ(BoxOf(image, kRedPx), (PixelRect{100, 40, 10, 10}));
    EXPECT_EQ(CountOf(image, kBluePx), 100);
}

TEST_F(SoftwareTarget, HalfTransparentTintBlends) {
    renderer->BeginCamera(CameraAt({0, 0}, 5, {0, 0, 1, 1}, {0, 0, 1, 1}));
    renderer->FillRect({0, 0, 1, 1}, {}, {1, 0, 0, 0.5f});
    renderer->EndCamera();
    Rgba px = PixelAt(Pixels(), 105, 45);
    EXPECT_NEAR(px.r, 128, 2);
    EXPECT_NEAR(px.b, 127, 2);
}

TEST_F(SoftwareTarget, ShapesCoverTheirArea) {
    // Area checks catch broken triangulation (holes, overdraw outside, missing ears).
    renderer->BeginCamera(CameraAt({0, 0}, 5, {0, 0, 1, 1}));
    renderer->FillCircle({-5, 0}, 3, {}, kRed);  // 30 px radius
    Vec2 ell[] = {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};  // concave: a 4 x 4 square less a notch of 6
    renderer->FillPolygon(ell, {{3, -4}, 0, {1, 1}}, kBlue);
    renderer->EndCamera();
    Image image = Pixels();
    EXPECT_NEAR(CountOf(image, kRedPx), 3.14159 * 30 * 30, 60);
    EXPECT_NEAR(CountOf(image, kBluePx), 1000, 40);
    // Local (2, 3) is inside the notch: world (5, -1), pixel (150, 60).
    EXPECT_EQ(PixelAt(image, 150, 60), kBlackPx) << "the notch of the concave polygon stays empty";
    EXPECT_EQ(PixelAt(image, 135, 60), kBluePx);
}

TEST_F(SoftwareTarget, OffscreenTargetIsDrawnLikeATexture) {
    TextureId target = renderer->CreateRenderTarget(20, 20);
    ASSERT_NE(target, kNoTexture);
    Camera2D into = CameraAt({0, 0}, 1, {0, 0, 1, 1}, {0, 0, 0, 0});
    into.target = target;
    renderer->BeginCamera(into);
    renderer->FillRect({0, 0, 1, 1}, {}, kRed);  // the upper right quarter of the target
    renderer->EndCamera();
    EXPECT_EQ(backend->CurrentTarget(), kNoTexture);

    renderer->BeginCamera(CameraAt({0, 0}, 5, {0, 0, 1, 1}));
    renderer->DrawTexture(target, {-2, -2, 4, 4}, {}, {1, 1, 1, 1});  // 40 x 40 px at (80, 30)
    renderer->EndCamera();
    Image image = Pixels();
    EXPECT_EQ(BoxOf(image, kRedPx), (PixelRect{100, 30, 20, 20}));
    EXPECT_EQ(PixelAt(image, 90, 60), kBlackPx) << "the target's transparent part shows what is below";
}

TEST_F(SoftwareTarget, TextIsDrawnInItsColourAroundThePoint) {
    renderer->BeginScreenSpace();
    TextStyle style;
    style.size = 20;
    style.color = {1, 1, 0, 1};
    style.align = TextAlign::Center;
    PixelRect covered = renderer->DrawText("Nilo", style, {100, 50});
    renderer->EndScreenSpace();
    ASSERT_FALSE(covered.Empty());
    EXPECT_NEAR(covered.x + covered.w / 2.0, 100, 1);
    EXPECT_NEAR(covered.y + covered.h / 2.0, 50, 1);
    Image image = Pixels();
    int yellow = CountOf(image, {255, 255, 0, 255});
    EXPECT_GT(yellow, 40) << "glyph stems are solid text colour: crisp, not smeared";
    PixelRect box = BoxOf(image, {255, 255, 0, 255});
    EXPECT_GE(box.x, covered.x);
    EXPECT_LE(box.x + box.w, covered.x + covered.w);
}

TEST_F(SoftwareTarget, ScreenshotRoundTripsThroughPng) {
    renderer->BeginCamera(CameraAt({0, 0}, 5, {0, 0, 1, 1}, {0.2f, 0.4f, 0.6f, 1}));
    renderer->FillRect({1, 1, 2, 1}, {}, kRed);
    renderer->FillVerticalGradient({-9, -5, 4, 10}, {1, 1, 1, 1}, {0, 0, 0, 1}, {});
    renderer->EndCamera();
    testsupport::TempDir dir;
    std::string path = (std::filesystem::path(dir.Path()) / "shot.png").string(), error;
    ASSERT_TRUE(renderer->SaveScreenshot(path, error)) << error;
    Image loaded;
    ASSERT_TRUE(LoadImageFile(path, loaded, error)) << error;
    Image drawn = Pixels();
    ASSERT_EQ(loaded.width, 200);
    ASSERT_EQ(loaded.height, 100);
    EXPECT_EQ(loaded.rgba, drawn.rgba);
    EXPECT_GT(PixelAt(loaded, 15, 2).r, PixelAt(loaded, 15, 97).r) << "the gradient is lighter at the top";
}

TEST(RenderBackends, NullBackendAcceptsEverythingAndHasNoPixels) {
    auto backend = CreateNullBackend(320, 200);
    Renderer renderer(*backend);
    renderer.BeginFrame();
    Camera2D camera;
    renderer.BeginCamera(camera);
    renderer.FillRect({0, 0, 1, 1}, {}, kRed);
    TextureId target = renderer.CreateRenderTarget(8, 8);
    EXPECT_EQ(backend->TextureSize(target), (PixelSize{8, 8}));
    renderer.EndCamera();
    renderer.EndFrame();
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    Image image;
    EXPECT_FALSE(backend->ReadPixels(image));
    testsupport::TempDir dir;
    std::string error;
    EXPECT_FALSE(renderer.SaveScreenshot((std::filesystem::path(dir.Path()) / "x.png").string(), error));
    EXPECT_NE(error.find("null"), std::string::npos) << error;
}

TEST(RenderBackends, WindowWithoutADisplaySaysSo) {
    // Tests run with SDL_VIDEODRIVER=dummy: a window would be invisible, so it must refuse.
    std::string error;
    auto window = CreateWindowBackend({}, error);
    if (window) GTEST_SKIP() << "a real display is present";
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
