// Taps routed at step 3 on the real engine with real Box2D colliders: the interface first, then
// the world through the camera whose viewport holds the point.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_virtual_button.h"
#include "ui_test_scene.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A level camera over the whole 1280x720 screen (72 pixels a unit) and a strip camera over its right
// quarter, looking at a strip far away from the level, drawn on top.
class TwoCamerasScene : public test::UIScene {
public:
    TwoCamerasScene() {
        AddCamera("Level Camera", {0, 0}, 5, {0, 0, 1, 1}, 0);
        AddCamera("Platform Camera", {100, 0}, 5, {0.75f, 0, 0.25f, 1}, 1);
        // Screen x 1120 is world x 6.67 through the level camera and x 100 through the strip camera.
        AddTappable("Level Pillar", {480.0f / 72, 0}, {2, 8});
        AddTappable("Offer", {100, 0}, {1, 1});
    }
};
class TwoCameras : public ::testing::Test, public TwoCamerasScene {};

TEST_F(TwoCameras, ATapInTheStripViewportReachesTheStripColliderNotTheLevelOneBehindIt) {
    Tap({1120, 360});
    EXPECT_EQ(TakeLog(), (Log{"Offer: down", "Offer: up", "Offer: click"}));
}

TEST_F(TwoCameras, WhereTheStripCameraShowsNothingTheLevelCameraBeneathGetsTheTap) {
    Tap({1120, 150});  // inside the strip's viewport, above the offer; the pillar reaches up there
    EXPECT_EQ(TakeLog(), (Log{"Level Pillar: down", "Level Pillar: up", "Level Pillar: click"}));
}

TEST_F(TwoCameras, OutsideTheStripViewportTheLevelCameraDecides) {
    Tap({640, 360});  // world (0, 0): nothing there
    EXPECT_TRUE(TakeLog().empty());
    AddTappable("Centre", {0, 0}, {1, 1});
    Tap({640, 360});
    EXPECT_EQ(TakeLog(), (Log{"Centre: down", "Centre: up", "Centre: click"}));
}

TEST_F(TwoCameras, AStripCameraSwitchedOffNoLongerTakesTaps) {
    engine.Find("Platform Camera")->SetActive(false);
    Tap({1120, 360});
    EXPECT_EQ(TakeLog(), (Log{"Level Pillar: down", "Level Pillar: up", "Level Pillar: click"}));
}

TEST_F(TwoCameras, TheUpGoesWhereTheDownWentAndClicksOnlyIfItLandsThereAgain) {
    Pointer(PointerPhase::Down, {1120, 360});
    EXPECT_EQ(TakeLog(), (Log{"Offer: down"}));
    Pointer(PointerPhase::Up, {640, 100});  // dragged off the offer
    EXPECT_EQ(TakeLog(), (Log{"Offer: up"}));
}

TEST_F(TwoCameras, TheHandlerOnAParentHearsATapOnItsChildsCollider) {
    SceneObject& row = engine.CreateObject("Row");
    row.AddComponent<test::TapLog>()->log = &log;
    SceneObject& plate = engine.CreateObject("Plate", &row.GetTransform());
    plate.GetTransform().SetPosition({-5, -4, 0});
    plate.AddComponent<BoxCollider2D>();
    Tap({640 - 5 * 72, 360 + 4 * 72});
    EXPECT_EQ(TakeLog(), (Log{"Row: down", "Row: up", "Row: click"}));
}

// An interface over the same two cameras.
class InterfaceScene : public TwoCamerasScene {
public:
    InterfaceScene() {
        canvas = &AddCanvas().Object();
        // Over the offer (1120, 360 on screen; 1120, 360 in virtual units at 1280x720).
        buttonImage = &AddImage("Button", *canvas, {1120, 360}, {200, 100});
        button = buttonImage->Object().AddComponent<UIButton>();
        button->onClick.Add(this, 1, [this] { log.push_back("Button: clicked"); });
        button->onPointerDown.Add(this, 2, [this] { log.push_back("Button: pressed"); });
        button->onPointerUp.Add(this, 3, [this] { log.push_back("Button: released"); });
        // What every button shares (the click sound) hears the click first.
        anyClick = UIButton::onAnyClick.Subscribe([this](UIButton& b) { log.push_back("Any: " + b.Name()); });
    }
    Subscription anyClick;
    SceneObject* canvas = nullptr;
    UIImage* buttonImage = nullptr;
    UIButton* button = nullptr;
};
class InterfaceOverWorld : public ::testing::Test, public InterfaceScene {};

TEST_F(InterfaceOverWorld, ATapTakenByAButtonDoesNotReachTheWorld) {
    Tap({1120, 360});
    EXPECT_EQ(TakeLog(), (Log{"Button: pressed", "Button: released", "Any: Button", "Button: clicked"}));
}

TEST_F(InterfaceOverWorld, ALabelOnTheButtonLetsTheTapThroughToTheButton) {
    UIRect& label = AddElement("Label", buttonImage->Object(), {100, 50}, {200, 100});
    label.Object().AddComponent<UIText>()->text = "Go";
    Tap({1120, 360});
    EXPECT_EQ(TakeLog(), (Log{"Button: pressed", "Button: released", "Any: Button", "Button: clicked"}));
}

TEST(InterfaceTaps, WhatTheGroupsAndFlagsLetThrough) {
    struct Case {
        const char* what;
        std::function<void(InterfaceScene&)> change;
        Log expected;
    };
    const Case cases[] = {
        {"a group that does not block raycasts lets the tap through to the world",
         [](InterfaceScene& t) { t.canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {"Offer: down", "Offer: up", "Offer: click"}},
        {"an image that is not a raycast target lets it through",
         [](InterfaceScene& t) { t.buttonImage->raycastTarget = false; },
         {"Offer: down", "Offer: up", "Offer: click"}},
        {"a button made not interactable still takes the tap but does nothing",
         [](InterfaceScene& t) { t.button->interactable = false; }, {}},
        {"a group that is not interactable silences the button below it, and the world stays untouched",
         [](InterfaceScene& t) { t.canvas->AddComponent<CanvasGroup>()->interactable = false; }, {}},
        {"a hidden button takes nothing",
         [](InterfaceScene& t) { t.buttonImage->Object().SetActive(false); },
         {"Offer: down", "Offer: up", "Offer: click"}},
        {"a panel drawn over the button takes the tap and swallows it",
         [](InterfaceScene& t) { t.AddImage("Panel", *t.canvas, {1100, 360}, {400, 400}); }, {}},
        {"a nested group ignoring its parents blocks again",
         [](InterfaceScene& t) {
             t.canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             t.buttonImage->Object().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         {"Button: pressed", "Button: released", "Any: Button", "Button: clicked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InterfaceScene t;
        c.change(t);
        t.Frame();
        t.Tap({1120, 360});
        EXPECT_EQ(t.TakeLog(), c.expected);
    }
}

TEST_F(InterfaceOverWorld, TheButtonShowsItsPressedColourWhileHeldAndClicksOnlyIfReleasedOnIt) {
    Pointer(PointerPhase::Down, {1120, 360});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->CurrentTint(), button->pressedColor);
    Pointer(PointerPhase::Up, {300, 300});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(TakeLog(), (Log{"Button: pressed", "Button: released"}));
}

TEST_F(InterfaceOverWorld, TheOnScreenJumpButtonReportsOneWentDownPerPressInTheFrameAfter) {
    buttonImage->Object().AddComponent<UIVirtualButton>()->buttonName = "Jump";
    // Polled as the character does: once a frame, after the taps were routed.
    std::vector<long long> downFrames;
    struct Poll : Component {
        std::vector<long long>* frames = nullptr;
        void OnFrame() override {
            if (Input::GetButtonDown("Jump")) frames->push_back(Time::FrameCount());
        }
    };
    engine.CreateObject("Poller").AddComponent<Poll>()->frames = &downFrames;

    Pointer(PointerPhase::Down, {1120, 360});  // frame 0: pressed at step 3
    EXPECT_TRUE(downFrames.empty());
    Frames(5);                                 // frames 1..5, held
    Pointer(PointerPhase::Up, {1120, 360});    // frame 6
    Frame();
    Tap({1120, 360});                          // frame 8: down and up in one frame
    Frames(3);
    EXPECT_EQ(downFrames, (std::vector<long long>{1, 9}));
}

}  // namespace
}  // namespace engine
