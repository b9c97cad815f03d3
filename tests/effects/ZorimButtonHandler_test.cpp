// The on-screen jump button: a press jumps, except the first press during the wait after a
// respawn, which starts the run instead; the release always goes through.
#include "effects/ZorimButtonHandler.h"

#include <string>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "level/LevelManager.h"
#include "level/LevelStates.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// The text begins with a comma because it is a fragment of a JSON object list, to be joined on
// after earlier entries; it does not parse alone. The button names the canvas as its parent, so
// both entries are needed together.
const char* kButton = R"(,
  {"id": "canvas", "name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
  {"id": "jump", "template": "JumpButton", "parent": "canvas"})";

class ZorimButtonHandlerTest : public testsupport::GameFixture {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test goes on to use a null
    // button or level manager. The 0.6 seconds bring the level to its started state, which the
    // last check confirms.
    void SetUp() override {
        ASSERT_TRUE(Load(testsupport::LevelScene(kButton)));
        lm = LevelManager::singleton;
        button = Get<engine::UIButton>("JumpButton");
        ASSERT_TRUE(button);
        ASSERT_TRUE(Get<ZorimButtonHandler>("JumpButton"));
        Seconds(0.6);
        ASSERT_TRUE(lm->IsLevelStart());
    }
    // Calls the button's pointer handler directly, with no hit test or queued input, so effects
    // inside the handler can be checked before a frame runs.
    void Down() { button->OnPointerDown(engine::PointerEventData{}); }
    void Up() { button->OnPointerUp(engine::PointerEventData{}); }
    // Dies with a life left: the world then waits for the respawn delay.
    void DieAndWait() {
        // The listener has to be in place before PlayerDie raises the event, since it is what
        // calls PlayerDeathHandler here.
        lm->OnPlayerDie.Add(this, 1, [this](bool) { lm->PlayerDeathHandler(true); });
        lm->PlayerDie(true);
        // Long enough to reach the waiting state and short enough that the delayed respawn is
        // still pending; the three checks below fail if either stops being true.
        Seconds(0.3);
        ASSERT_TRUE(lm->HasDelayedRespawn());
        ASSERT_EQ(lm->LevelState, LevelStates::WaitingAfterRespawn);
        ASSERT_TRUE(lm->IsWorldIdle());
    }
    LevelManager* lm = nullptr;
    engine::UIButton* button = nullptr;
};

TEST_F(ZorimButtonHandlerTest, APressHoldsJumpUntilTheRelease) {
    Down();
    // GetButtonDown reports the press itself and GetButton the hold, so the first is checked one
    // frame after the press and the second a frame later.
    Frames(1);
    EXPECT_TRUE(engine::Input::GetButtonDown("Jump"));
    Frames(1);
    EXPECT_TRUE(engine::Input::GetButton("Jump"));
    Up();
    Frames(1);
    EXPECT_FALSE(engine::Input::GetButton("Jump"));
}

TEST_F(ZorimButtonHandlerTest, TheFirstPressInTheRespawnWaitStartsTheRunWithoutAJumpAndTheNextOneJumps) {
    DieAndWait();
    Down();
    // No frame has run since the press, so these three checks show that the wait ends inside the
    // press handler itself.
    EXPECT_FALSE(lm->HasDelayedRespawn());
    EXPECT_EQ(lm->LevelState, LevelStates::Normal);
    EXPECT_FALSE(lm->IsWorldIdle());
    Frames(1);
    // A press that was merely delayed would show up after this frame; neither the press nor a hold
    // may appear.
    EXPECT_FALSE(engine::Input::GetButtonDown("Jump"));
    EXPECT_FALSE(engine::Input::GetButton("Jump"));
    Up();  // passed on as usual: releasing a button nobody held changes nothing
    Frames(1);
    EXPECT_FALSE(engine::Input::GetButton("Jump"));
    // The state is Normal by now, so the same call takes the ordinary path and jumps.
    Down();
    Frames(1);
    EXPECT_TRUE(engine::Input::GetButtonDown("Jump"));
    Up();
}

TEST_F(ZorimButtonHandlerTest, TheJumpKeyOrPadButtonStartsTheRunInTheRespawnWaitAsTheButtonDoes) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "South" : "Space");
        // Each round has to die again, because the press in the round before ended the wait.
        DieAndWait();
        engine::InputState& input = engine::InputSystem::Of(*engine)->State();
        if (pad) input.QueueGamepadButton(engine::GamepadButton::South, true);
        else input.QueueKey(engine::Key::Space, true);
        // Queued device input is taken up by a frame, unlike the direct call in Down, so one must
        // run before the checks.
        Frames(1);
        EXPECT_FALSE(lm->HasDelayedRespawn());
        EXPECT_EQ(lm->LevelState, LevelStates::Normal);
        EXPECT_FALSE(lm->IsWorldIdle());
        if (pad) input.QueueGamepadButton(engine::GamepadButton::South, false);
        else input.QueueKey(engine::Key::Space, false);
        // Lets the queued release be taken up and the run go on before the next round kills the
        // player again.
        Frames(60);
    }
}

TEST_F(ZorimButtonHandlerTest, HidingTheButtonMidPressLetsGoOfJump) {
    Down();
    Frames(1);
    ASSERT_TRUE(engine::Input::GetButton("Jump"));
    engine::SceneObject* jump = Find("JumpButton");
    // No Up is sent: hiding the button must release Jump by itself, or the player would go on
    // holding it with nothing left to let go of.
    jump->SetActive(false);
    Frames(1);
    EXPECT_FALSE(engine::Input::GetButton("Jump"));
    jump->SetActive(true);  // and it listens again when shown
    Down();
    Frames(1);
    EXPECT_TRUE(engine::Input::GetButtonDown("Jump"));
    Up();
}


TEST_F(ZorimButtonHandlerTest, TheButtonSinksAboutItsCentreWhileHeldAndComesBackOnRelease) {
    auto* rect = Get<engine::UIRect>("JumpButton");
    const engine::Vec2 size = rect->sizeDelta;
    // Shrinking the size alone would pull the button towards its lower left corner, so the
    // position must move too. With a scale of 0.9, for example, a button 100 wide at x 20 has its
    // centre at 70 and must move to x 25.
    const engine::Vec2 centre = rect->anchoredPosition + size * 0.5f;  // pivot at the lower left
    Down();
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, size.x * ZorimButtonHandler::kPressedScale);
    EXPECT_FLOAT_EQ((rect->anchoredPosition + rect->sizeDelta * 0.5f).x, centre.x);
    EXPECT_FLOAT_EQ((rect->anchoredPosition + rect->sizeDelta * 0.5f).y, centre.y);
    Up();
    // Compared exactly, so the release has to bring back the original size without rounding drift.
    EXPECT_EQ(rect->sizeDelta, size);
    // Hidden mid-press (a panel opens over it): it does not stay sunk.
    Down();
    Find("JumpButton")->SetActive(false);
    // Checked without running a frame, so the size must be restored during SetActive.
    EXPECT_EQ(rect->sizeDelta, size);
}

}  // namespace
