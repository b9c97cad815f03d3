// Level 1 asked for through the scene manager, with the real catalogue, loading scene, cartoon and
// level: the loading scene prepares both, the windy-dusk cartoon plays and a tap on the screen
// skips caption after caption, the last one starts the level, the comic's pages come along and
// fade over it, and the run starts only when they are gone, not after the level's own half second.
#include <chrono>
#include <string>
#include <thread>

#include "effects/CartoonImagesSwitcher.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_rect.h"
#include "level/LevelManager.h"
#include "scenes/SceneManagerData.h"
#include "scenes/ZorimSceneManager.h"
#include "scenes/_TestTextures1.h"
#include "tests/ui/panels_scene.h"

using namespace nilo;

namespace {

// The panel tests' engine: its own stores in a temporary folder, the interface pass installed.
class IntroCartoonScenario : public testsupport::PanelsFixture {
protected:
    bool FramesUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the loader's thread
        }
        return condition();
    }
    void TapScreen() {
        engine::Vec2 at;
        ASSERT_TRUE(Find("Skip")->GetComponent<engine::UIRect>()->ScreenCentre(at));
        engine::InputState& input = engine::InputSystem::Of(*engine)->State();
        input.QueuePointer({engine::PointerPhase::Down, 0, at});
        input.QueuePointer({engine::PointerPhase::Up, 0, at});
        Frames(2);
    }
    // Asks for Level 1 and goes through its cartoon, caption after caption, with `next`.
    void PlayThrough(const std::function<void()>& next);
};

TEST_F(IntroCartoonScenario, Level1PlaysTheCartoonThenFadesItsPagesAwayBeforeTheRunStarts) {
    PlayThrough([this] { TapScreen(); });
}

TEST_F(IntroCartoonScenario, ReturnGoesOnAsATapDoes) {
    PlayThrough([this] { Key(engine::Key::Enter); });
}

TEST_F(IntroCartoonScenario, TheGamepadsSouthButtonGoesOnAsATapDoes) {
    PlayThrough([this] {
        engine::InputState& s = engine::InputSystem::Of(*engine)->State();
        s.QueueGamepadButton(engine::GamepadButton::South, true);
        Frames(1);
        s.QueueGamepadButton(engine::GamepadButton::South, false);
        Frames(1);
    });
}

void IntroCartoonScenario::PlayThrough(const std::function<void()>& next) {
    SceneManagerData catalogue;
    std::string error;
    ASSERT_TRUE(SceneManagerData::Load(NILO_DEFAULT_ASSET_DIR, catalogue, error)) << error;
    const int level1 = catalogue.LevelIndexOfPath("scenes/Level 1.json");
    ASSERT_GE(level1, 0);
    ASSERT_TRUE(catalogue.sceneList[level1].intro) << "Level 1 names its cartoon";

    ASSERT_TRUE(engine->InstantiateTemplate("GameServices"));
    Frames(1);
    ZorimSceneManager::LoadLevelByID(level1);
    ASSERT_TRUE(FramesUntil([this] { return Find("Cartoon") != nullptr; }, 900)) << "the cartoon never came up";
    Frames(40);  // past the cover's fade
    auto* story = Find("Cartoon")->GetComponent<CartoonImagesSwitcher>();
    ASSERT_TRUE(story);
    EXPECT_FALSE(LevelManager::singleton) << "the level waits behind the cartoon";

    // Every caption of the story but the last is skipped by a tap; the last tap ends it.
    int captions = 0;
    for (const Frame& f : story->frames) captions += static_cast<int>(f.texts.size());
    for (int i = 0; i < captions && Find("Cartoon"); ++i) next();
    ASSERT_TRUE(FramesUntil([] { return LevelManager::singleton != nullptr; }, 120)) << "the last caption did not start the level";
    LevelManager* lm = LevelManager::singleton;
    ASSERT_TRUE(_TestTextures1::singleton) << "the comic came along into the level";
    EXPECT_FALSE(lm->IsLevelStart());
    Seconds(0.6);
    EXPECT_FALSE(lm->IsLevelStart()) << "not after the level's own half second: after the comic has faded";
    EXPECT_TRUE(_TestTextures1::singleton);
    ASSERT_TRUE(FramesUntil([lm] { return lm->IsLevelStart(); }, 60));
    Frames(2);
    EXPECT_EQ(_TestTextures1::singleton, nullptr);
    EXPECT_FALSE(Find("Comic Transition"));
}

}  // namespace
