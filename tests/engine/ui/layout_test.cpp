// Interface layout and drawing on the real engine: anchored rectangles in virtual units that scale
// with the window, layout containers, fills and groups drawn on the software target, and a UI
// built from a scene file.
#include <gtest/gtest.h>

#include "engine/core/scene_file.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "engine/render/render_test_util.h"
#include "ui_test_scene.h"

namespace engine {
namespace {

using test::BoxOf;
using test::PixelAt;
using test::Rgba;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

Rect RoundedRect(Rect r) { return {std::round(r.x), std::round(r.y), std::round(r.w), std::round(r.h)}; }

TEST(CanvasScale, TheSameVirtualRectangleTakesProportionalPixelsAtEverySize) {
    struct Size {
        int w, h;
        float scale;
    };
    // A bar along the top edge, stretched between 10% and 90% of the width, 60 units tall.
    for (Size s : {Size{1280, 720, 1}, Size{640, 360, 0.5f}, Size{2560, 1440, 2}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        test::UIScene scene(s.w, s.h, true);
        SceneObject& canvas = scene.AddCanvas().Object();
        UIRect& bar = scene.AddElement("Bar", canvas, {0, -40}, {0, 60});
        bar.anchorMin = {0.1f, 1};
        bar.anchorMax = {0.9f, 1};
        bar.Object().AddComponent<UIImage>()->color = {1, 0, 0, 1};
        EXPECT_EQ(bar.CanvasRect(), (Rect{128, 720 - 70, 1024, 60}));  // virtual units do not change
        EXPECT_EQ(RoundedRect(bar.PixelRect()), (Rect{128 * s.scale, 650 * s.scale, 1024 * s.scale, 60 * s.scale}));
        scene.Frame();
        Image shot;
        ASSERT_TRUE(scene.backend->ReadPixels(shot));
        // On screen (y down) the bar's top edge is 10 units below the top.
        EXPECT_EQ(BoxOf(shot, kRed), (PixelRect{int(128 * s.scale), int(10 * s.scale), int(1024 * s.scale), int(60 * s.scale)}));
    }
}

TEST(CanvasScale, MatchingWidthOrHeightOnAScreenOfAnotherShape) {
    // 1280x1024 against a 1280x720 reference: width says 1, height says 1.42, halfway is their
    // geometric mean.
    EXPECT_FLOAT_EQ(CanvasScaleFactor({1280, 1024}, {1280, 720}, 0), 1.0f);
    EXPECT_FLOAT_EQ(CanvasScaleFactor({1280, 1024}, {1280, 720}, 1), 1024.0f / 720);
    EXPECT_NEAR(CanvasScaleFactor({1280, 1024}, {1280, 720}, 0.5f), std::sqrt(1024.0f / 720), 1e-5);
    EXPECT_FLOAT_EQ(CanvasScaleFactor({0, 0}, {1280, 720}, 0), 1.0f);  // a minimised window draws nothing, safely
}

TEST(UIRectLayout, AnchorsPivotAndSizeFollowTheParent) {
    test::UIScene scene;
    SceneObject& canvas = scene.AddCanvas().Object();
    UIRect& panel = scene.AddElement("Panel", canvas, {640, 360}, {400, 300});  // 440..840 x 210..510
    // Stretched over the panel with a 20-unit margin.
    UIRect& inner = scene.AddElement("Inner", panel.Object(), {0, 0}, {-40, -40});
    inner.anchorMin = {0, 0};
    inner.anchorMax = {1, 1};
    EXPECT_EQ(inner.CanvasRect(), (Rect{460, 230, 360, 260}));
    // Pinned to the panel's top-right corner by its own top-right corner.
    UIRect& close = scene.AddElement("Close", panel.Object(), {-10, -10}, {50, 50});
    close.anchorMin = close.anchorMax = {1, 1};
    close.pivot = {1, 1};
    EXPECT_EQ(close.CanvasRect(), (Rect{780, 450, 50, 50}));
    close.SetSize({80, 20});
    EXPECT_EQ(close.CanvasRect(), (Rect{750, 480, 80, 20}));
}

TEST(LayoutContainers, ActiveChildrenInSiblingOrderInactiveOnesSkipped) {
    test::UIScene scene;
    SceneObject& canvas = scene.AddCanvas().Object();
    UIRect& column = scene.AddElement("Column", canvas, {640, 360}, {300, 400});  // 490..790 x 160..560
    auto* layout = column.Object().AddComponent<VerticalLayout>();
    layout->paddingTop = 10;
    layout->paddingLeft = 20;
    layout->spacing = 5;
    UIRect& a = scene.AddElement("A", column.Object(), {0, 0}, {100, 40});
    UIRect& b = scene.AddElement("B", column.Object(), {0, 0}, {120, 60});
    UIRect& c = scene.AddElement("C", column.Object(), {0, 0}, {80, 30});
    c.pivot = {0, 1};  // the pivot a child chose is kept
    b.Object().SetActive(false);
    scene.Frame();
    EXPECT_EQ(a.CanvasRect(), (Rect{510, 510, 100, 40}));
    EXPECT_EQ(c.CanvasRect(), (Rect{510, 475, 80, 30}));  // straight below A: B takes no place

    b.Object().SetActive(true);
    c.GetTransform().SetSiblingIndex(0);
    layout->childAlignment = LayoutAlign::Center;
    scene.ui->ApplyLayouts();
    // Centred in the 280 units the left padding leaves.
    EXPECT_EQ(c.CanvasRect(), (Rect{610, 520, 80, 30}));
    EXPECT_EQ(a.CanvasRect(), (Rect{600, 475, 100, 40}));
    EXPECT_EQ(b.CanvasRect(), (Rect{590, 410, 120, 60}));

    // A row: left to right from the left padding, centred across.
    UIRect& row = scene.AddElement("Row", canvas, {640, 100}, {600, 100});  // 340..940 x 50..150
    auto* h = row.Object().AddComponent<HorizontalLayout>();
    h->paddingLeft = 10;
    h->spacing = 10;
    h->childAlignment = LayoutAlign::Center;
    UIRect& x = scene.AddElement("X", row.Object(), {0, 0}, {50, 50});
    UIRect& y = scene.AddElement("Y", row.Object(), {0, 0}, {70, 20});
    scene.ui->ApplyLayouts();
    EXPECT_EQ(x.CanvasRect(), (Rect{350, 75, 50, 50}));
    EXPECT_EQ(y.CanvasRect(), (Rect{410, 90, 70, 20}));
}

TEST(InterfaceDrawing, FillsGroupsAndOrder) {
    test::UIScene scene(200, 100, true);
    Canvas& canvasComponent = scene.AddCanvas();
    canvasComponent.referenceResolution = {200, 100};
    SceneObject& canvas = canvasComponent.Object();
    // A half-filled bar from the left and one from the right.
    UIImage& left = scene.AddImage("Left", canvas, {50, 80}, {80, 10}, {1, 0, 0, 1});
    left.imageType = UIImageType::Filled;
    left.fillAmount = 0.5f;
    UIImage& right = scene.AddImage("Right", canvas, {150, 80}, {80, 10}, {0, 1, 0, 1});
    right.imageType = UIImageType::Filled;
    right.fillAmount = 0.25f;
    right.fillOrigin = UIFillOrigin::RightOrBottom;
    // A blue square under a half-transparent group, and a white one drawn over a black one.
    UIImage& faded = scene.AddImage("Faded", canvas, {30, 30}, {20, 20}, {0, 0, 1, 1});
    faded.Object().AddComponent<CanvasGroup>()->alpha = 0.5f;
    scene.AddImage("Under", canvas, {150, 30}, {20, 20}, {0, 0, 0, 1});
    scene.AddImage("Over", canvas, {150, 30}, {10, 10}, {1, 1, 1, 1});
    // A pie a quarter full: the top-right quarter of its square.
    UIImage& pie = scene.AddImage("Pie", canvas, {90, 30}, {20, 20}, {1, 1, 0, 1});
    pie.imageType = UIImageType::Filled;
    pie.fillMethod = UIFillMethod::Radial360;
    pie.fillAmount = 0.25f;
    scene.Frame();
    Image shot;
    ASSERT_TRUE(scene.backend->ReadPixels(shot));
    EXPECT_EQ(BoxOf(shot, kRed), (PixelRect{10, 15, 40, 10}));
    EXPECT_EQ(BoxOf(shot, (Rgba{0, 255, 0, 255})), (PixelRect{170, 15, 20, 10}));
    Rgba fadedPixel = PixelAt(shot, 30, 70);
    EXPECT_NEAR(fadedPixel.b, 128, 2);
    EXPECT_EQ(fadedPixel.r, 0);
    EXPECT_EQ(PixelAt(shot, 150, 70), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(shot, 142, 70), kBlack);
    EXPECT_EQ(PixelAt(shot, 95, 65), (Rgba{255, 255, 0, 255}));  // top-right quarter
    EXPECT_NE(PixelAt(shot, 85, 65), (Rgba{255, 255, 0, 255}));  // top-left stays empty
    EXPECT_NE(PixelAt(shot, 95, 75), (Rgba{255, 255, 0, 255}));  // bottom-right too
}

TEST(InterfaceDrawing, ARoundPieEmptiesAsACircleNotASquare) {
    // A countdown timer: a rounded square as round as it can be, three quarters full.
    test::UIScene scene(200, 100, true);
    Canvas& canvasComponent = scene.AddCanvas();
    canvasComponent.referenceResolution = {200, 100};
    UIImage& pie = scene.AddImage("Timer", canvasComponent.Object(), {100, 50}, {40, 40}, {1, 1, 0, 1});
    pie.shape = UIImageShape::RoundedRect;
    pie.cornerRadius = 20;
    pie.imageType = UIImageType::Filled;
    pie.fillMethod = UIFillMethod::Radial360;
    pie.fillAmount = 0.75f;
    scene.Frame();
    Image shot;
    ASSERT_TRUE(scene.backend->ReadPixels(shot));
    const Rgba yellow{255, 255, 0, 255};
    EXPECT_EQ(PixelAt(shot, 112, 38), yellow);   // swept, inside the circle
    EXPECT_EQ(PixelAt(shot, 88, 62), yellow);
    EXPECT_NE(PixelAt(shot, 118, 32), yellow);   // swept, but the square's corner is outside it
    EXPECT_NE(PixelAt(shot, 118, 68), yellow);
    EXPECT_NE(PixelAt(shot, 88, 38), yellow);    // the quarter still to come
}

TEST(InterfaceFromSceneFile, EveryDesignerFieldIsReadByName) {
    test::UIScene scene;
    std::string error;
    auto loaded = BuildSceneFromText(scene.engine.Assets(), "Menu.json", R"({"name": "Menu", "objects": [
        {"id": "canvas", "name": "Canvas", "components": [
            {"type": "UIRect"},
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": 2}]},
        {"id": "panel", "name": "Panel", "parent": "canvas", "components": [
            {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]},
            {"type": "CanvasGroup", "alpha": 0.8, "interactable": true, "blocksRaycasts": true},
            {"type": "UIImage", "color": "#203040", "shape": 1, "cornerRadius": 24},
            {"type": "VerticalLayout", "paddingTop": 30, "spacing": 12, "childAlignment": 1}]},
        {"id": "play", "name": "Play", "parent": "panel", "components": [
            {"type": "UIRect", "sizeDelta": [300, 80]},
            {"type": "UIImage", "color": "#3fbf5f", "imageType": 2, "fillAmount": 0.5},
            {"type": "UIButton", "interactable": true, "pressedColor": "#c0c0c0"},
            {"type": "UIVirtualButton", "buttonName": "Jump"}]},
        {"id": "label", "name": "Label", "parent": "play", "components": [
            {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "UIText", "text": "Play", "fontSize": 40, "bold": true, "alignment": 1, "color": "#ffffff"}]}]})",
                                     error);
    ASSERT_TRUE(loaded) << error;
    scene.engine.AddLoadedScene(std::move(loaded), LoadMode::Single);
    scene.Frame();
    auto* text = scene.engine.Find("Label")->GetComponent<UIText>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Play");
    EXPECT_TRUE(text->bold);
    EXPECT_FALSE(text->raycastTarget);
    auto* play = scene.engine.Find("Play")->GetComponent<UIRect>();
    // Centred by the layout under the top padding of a panel inset 50 units all round.
    EXPECT_EQ(play->CanvasRect(), (Rect{490, 720 - 50 - 30 - 80, 300, 80}));
    EXPECT_FLOAT_EQ(scene.engine.Find("Play")->GetComponent<UIImage>()->fillAmount, 0.5f);
    // The button holds "Jump" while a pointer is down on it (screen y counts down from the top).
    scene.Tap({640, 50 + 30 + 40});
    scene.Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));

    std::string bad;
    EXPECT_FALSE(BuildSceneFromText(scene.engine.Assets(), "Bad.json",
                                    R"({"name": "Bad", "objects": [{"id": "a", "name": "A", "components": [
                                        {"type": "UIImage", "fillAmount": "half"}]}]})",
                                    bad));
    EXPECT_NE(bad.find("fillAmount"), std::string::npos) << bad;
}

}  // namespace
}  // namespace engine
