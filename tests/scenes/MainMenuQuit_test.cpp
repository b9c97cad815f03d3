// The real main menu's Quit button, tapped as a player taps it: the leave question comes first, with
// no rating popup before it, and Cancel brings the menu back. The back key's walk through the rating
// popup is the menu's own test (Menus_test).
#include <gtest/gtest.h>

#include <string>

#include "app/host/GameHost.h"
#include "support/hosted_game.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_rect.h"
#include "support/temp_dir.h"

namespace {

class MainMenuQuit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Open("Main Menu"));
        Frames(5);
    }
    engine::Engine& Engine() { return game.Engine(); }
    void Frames(int n) { game.Frames(n); }
    bool Showing(const char* name) {
        engine::SceneObject* o = Engine().Find(name);
        return o && o->ActiveInHierarchy();
    }
    void Tap(const char* name) {
        engine::SceneObject* button = Engine().Find(name);
        ASSERT_TRUE(button && button->ActiveInHierarchy()) << name << " is not on screen";
        engine::Vec2 at;
        ASSERT_TRUE(button->GetComponent<engine::UIRect>()->ScreenCentre(at)) << name;
        auto& input = engine::InputSystem::Of(Engine())->State();
        input.QueuePointer({engine::PointerPhase::Down, 0, at});
        input.QueuePointer({engine::PointerPhase::Up, 0, at});
        Frames(2);
    }

    testsupport::HostedGame game;
};

TEST_F(MainMenuQuit, QuitAsksToLeaveFirstAndCancelComesBack) {
    ASSERT_TRUE(Showing("Play"));
    ASSERT_FALSE(Showing("Quit Popup"));
    Tap("Quit");
    EXPECT_TRUE(Showing("Quit Popup"));
    EXPECT_FALSE(Showing("Rate Popup")) << "no rating question before the leave question";
    EXPECT_FALSE(Engine().quitRequested);
    Tap("Cancel");
    EXPECT_FALSE(Showing("Quit Popup"));
    EXPECT_TRUE(Showing("Play"));
    Tap("Quit");
    Tap("OK");
    EXPECT_TRUE(Engine().quitRequested);
}

}  // namespace
