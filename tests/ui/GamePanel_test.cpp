// A panel added beside GameUI's own by one GamePanel entry in the scene: hidden at the start, the
// panel showing while open, the back key handed to it, the pause put back as it was on closing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "panels_scene.h"
#include "ui/GamePanel.h"

using namespace nilo;

namespace {

// Numbers well past the panels the game has, so a panel added to the game does not collide.
constexpr UIPanels kTips = static_cast<UIPanels>(50);
constexpr UIPanels kHelp = static_cast<UIPanels>(51);

// The real level panels with a tips panel (kTips) and a help panel (kHelp) on their canvas; the help
// panel's back key leaves for the menu and it does not pause by itself.
std::string SceneWithAddedPanels(const std::string& tipsNumber = "50") {
    std::string scene = testsupport::PanelsScene();
    scene.insert(scene.rfind("]}"), R"(,
      {"id": "tips", "name": "Tips Panel", "parent": "panels", "components": [{"type": "UIRect"}, {"type": "GamePanel", "panel": )" +
                                         tipsNumber + R"(}]},
      {"id": "tips_close", "name": "Tips Close", "parent": "tips", "components": [{"type": "UIRect"},
        {"type": "UIButton", "onClick": [{"object": "tips", "component": "GamePanel", "method": "Close"}]}]},
      {"id": "help", "name": "Help Panel", "parent": "panels", "components": [{"type": "UIRect"},
        {"type": "GamePanel", "panel": 51, "pausesLevel": false,
         "onBack": [{"object": "panels", "component": "GameUI", "method": "LoadMenu"}]}]})");
    return scene;
}

class GamePanelTest : public testsupport::PanelsFixture {
protected:
    GamePanel* Panel(const std::string& name) {
        for (auto* p : engine->FindComponents<GamePanel>(true))
            if (p->Object().Name() == name) return p;
        ADD_FAILURE() << name;
        return nullptr;
    }
};

TEST_F(GamePanelTest, AnAddedPanelOpensPausedOverPlayAndTheBackKeyClosesItIntoPlayAgain) {
    StartLevel(SceneWithAddedPanels());
    EXPECT_FALSE(Shown("Tips Panel")) << "hidden when the level starts";
    GamePanel* tips = Panel("Tips Panel");
    ASSERT_TRUE(tips);

    tips->Open();
    EXPECT_TRUE(Shown("Tips Panel"));
    EXPECT_EQ(ui->curPanel, kTips);
    EXPECT_TRUE(lm->IsPaused());
    EXPECT_EQ(engine->TimeScale(), 0.0f);
    engine->NotifyApplicationFocus(false);
    EXPECT_EQ(ui->curPanel, kTips) << "a panel shows: going to the background changes nothing";

    Back();
    EXPECT_FALSE(Shown("Tips Panel"));
    EXPECT_EQ(ui->curPanel, UIPanels::none);
    EXPECT_FALSE(lm->IsPaused());
    EXPECT_EQ(engine->TimeScale(), 1.0f);
}

TEST_F(GamePanelTest, AnAddedPanelOverThePausePanelReturnsToItStillPaused) {
    StartLevel(SceneWithAddedPanels());
    Back();
    ASSERT_EQ(ui->curPanel, UIPanels::pause);
    Panel("Tips Panel")->Open();
    EXPECT_EQ(ui->curPanel, kTips);

    Panel("Tips Panel")->Close();  // as its Close button does
    EXPECT_FALSE(Shown("Tips Panel"));
    EXPECT_EQ(ui->curPanel, UIPanels::pause);
    EXPECT_TRUE(Shown("Pause Panel"));
    EXPECT_TRUE(lm->IsPaused()) << "the pause panel still holds the level";

    Back();
    EXPECT_EQ(ui->curPanel, UIPanels::none);
    EXPECT_FALSE(lm->IsPaused());
}

TEST_F(GamePanelTest, AnAddedPanelsOwnBackCallsAndPauseSettingAreKept) {
    StartLevel(SceneWithAddedPanels());
    Panel("Help Panel")->Open();
    EXPECT_EQ(ui->curPanel, kHelp);
    EXPECT_FALSE(lm->IsPaused()) << "a panel that does not pause leaves the level running";

    Back();
    EXPECT_TRUE(LeftForTheMainMenu()) << "its back key calls what it lists";
}

TEST_F(GamePanelTest, ANumberAlreadyTakenIsNamedAndThatPanelLeftOut) {
    engine::LogCapture log;
    StartLevel(SceneWithAddedPanels("2"));
    EXPECT_TRUE(log.Contains("GamePanel on 'Tips Panel': panel number 2 is taken by another panel")) << log.Text();
    Finish();
    ASSERT_EQ(ui->curPanel, UIPanels::win);
    EXPECT_TRUE(Shown("Win Panel"));
}

}  // namespace
