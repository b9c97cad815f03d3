// The intro cartoon and the comic transition behind it, through the real scene manager: the story
// runs its captions (a tap skips), its last caption releases the preloaded level, the comic pages
// are carried into the level and faded there, and only then does the run start. A menu loaded
// instead removes the transition.
#include <string>

#include "effects/CartoonImagesSwitcher.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "level/LevelManager.h"
#include "scenes/RippleEffect.h"
#include "scenes/ZorimSceneManager.h"
#include "scenes/_TestTextures1.h"
#include "scenes_fixture.h"

using namespace nilo;

namespace {

// Catalogue: 0 start, 1 main menu, 2 loader, 3 the level (intro 4), 4 its intro.
class ComicTransitionTest : public testsupport::ScenesFixture {
protected:
    void SetUp() override {
        WriteScene("Start", R"([{"id": "sm", "name": "ZorimSceneManager", "components": [{"type": "ZorimSceneManager"}]}])");
        WriteScene("Level A", R"([{"id": "lm", "name": "LevelManager", "components": [{"type": "LevelManager"}]},
                                  {"id": "t", "name": "Level A Thing"}])");
        WriteScene("Intro X", R"([
          {"id": "tr", "name": "Comic Transition", "components": [{"type": "_TestTextures1", "comicCanvas": ["comic"], "camera": "cam"}]},
          {"id": "cam", "name": "Intro Camera", "parent": "tr", "components": [{"type": "Camera"}, {"type": "RippleEffect", "targets": ["p1"]}]},
          {"id": "comic", "name": "Comic", "parent": "tr", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
          {"id": "p1", "name": "Picture 1", "parent": "comic", "components": [{"type": "UIRect"}, {"type": "UIImage"}]},
          {"id": "p2", "name": "Picture 2", "parent": "comic", "components": [{"type": "UIRect"}, {"type": "UIImage"}]},
          {"id": "ui", "name": "Story", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
          {"id": "c1", "name": "Caption 1", "parent": "ui", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "one"}]},
          {"id": "c2", "name": "Caption 2", "parent": "ui", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "two"}]},
          {"id": "c3", "name": "Caption 3", "parent": "ui", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "three"}]},
          {"id": "cover", "name": "Cover", "parent": "ui", "components": [{"type": "UIRect"}, {"type": "UIImage", "color": [0, 0, 0, 1]}]},
          {"id": "ps", "name": "Particles", "components": [{"type": "ParticleSystem"}]},
          {"id": "story", "name": "Cartoon", "components": [{"type": "CartoonImagesSwitcher", "particle": "ps", "FaderPanel": "cover",
             "frames": [{"image": "p1", "texts": ["c1", "c2"]}, {"image": "p2", "texts": ["c3"]}],
             "props": [{"xVelocity": [1, 2], "yVelocity": [-1, -1], "particleEmissionRate": 30, "isNoiseEnabled": true, "maxParticles": 70}]}]}])");
        WriteCatalogue({{"Start", 0}, {"Main Menu", 0}, {"Loader", 1}, {"Level A", 2, 4}, {"Intro X", 3}});
        StartEngine();
        Open("Start");
        Frames(1);
    }
    // Requests the level, waits until both scenes are prepared and lets the loading scene's part
    // (releasing the first of them) happen: the intro shows.
    void IntroShowing() {
        ZorimSceneManager::LoadLevelByID(3);
        ASSERT_TRUE(FramesUntil([] { return ZorimSceneManager::GetAsyncLoadProgress() >= 0.9f; }));
        ASSERT_EQ(ZorimSceneManager::StartPreloadedScene(), "Intro X");
        ASSERT_TRUE(FramesUntil([this] { return engine->Find("Cartoon") != nullptr; }));
        story = engine->Find("Cartoon")->GetComponent<CartoonImagesSwitcher>();
        Frames(2);
    }
    bool Active(const char* name) { return engine->Find(name) != nullptr; }  // Find sees active objects only
    float Alpha(const char* name) {
        auto* g = engine->Find(name)->GetComponent<engine::CanvasGroup>();
        return g ? g->alpha : 1;
    }
    template <class T>
    T* Get(const char* name) {
        engine::SceneObject* o = engine->Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    CartoonImagesSwitcher* story = nullptr;
};

TEST_F(ComicTransitionTest, TheStoryTapsThroughItsCaptionsAndTheLastOneStartsTheLevelAfterTheComicHasFaded) {
    IntroShowing();
    EXPECT_TRUE(Active("Picture 1"));
    EXPECT_FALSE(Active("Picture 2"));
    EXPECT_TRUE(Active("Caption 1"));
    EXPECT_EQ(Get<engine::ParticleSystem>("Particles")->maxParticles, 70) << "the first picture's particle look";
    // A tap in the middle of the caption's fade-in: the next caption at once, the old one gone.
    ASSERT_LT(Alpha("Caption 1"), 1.0f);
    story->OnScreenTap();
    EXPECT_FALSE(Active("Caption 1"));
    EXPECT_TRUE(Active("Caption 2"));
    Frames(30);
    EXPECT_FLOAT_EQ(Alpha("Caption 2"), 1) << "its fade ran to the end";
    // The next tap moves to the second picture; it has no particle setting left: no particles.
    story->OnScreenTap();
    Frames(30);
    EXPECT_TRUE(Active("Caption 3"));
    EXPECT_FALSE(Active("Caption 2"));
    EXPECT_TRUE(Active("Picture 2"));
    EXPECT_FALSE(Active("Picture 1")) << "faded out and switched off";
    EXPECT_EQ(Get<engine::ParticleSystem>("Particles")->maxParticles, 0);
    // The last caption's time runs out by itself (3.5 s of real time): the level is released.
    ASSERT_TRUE(FramesUntil([this] { return Showing("Level A"); }, 400));
    LevelManager* lm = LevelManager::singleton;
    ASSERT_TRUE(lm);
    EXPECT_FALSE(Active("Cartoon")) << "the intro scene is gone";
    ASSERT_TRUE(Active("Comic Transition")) << "the comic came along";
    EXPECT_TRUE(Get<RippleEffect>("Intro Camera")->Enabled());
    // Not after the level's own half second: after the whole transition time.
    Frames(40);
    EXPECT_FALSE(lm->IsLevelStart());
    EXPECT_GT(Alpha("Comic"), 0.0f);
    EXPECT_LT(Alpha("Comic"), 0.5f);
    Frames(25);
    EXPECT_TRUE(lm->IsLevelStart());
    EXPECT_FALSE(Active("Comic Transition"));
    EXPECT_EQ(_TestTextures1::singleton, nullptr);
}

// The main menu loaded directly, or the loading scene of a new request: the transition goes at once.
class ComicTransitionLeftTest : public ComicTransitionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ComicTransitionLeftTest, ALoadInsteadOfTheLevelRemovesTheTransitionWithoutReadyingAnything) {
    const bool throughTheLoader = GetParam();
    IntroShowing();
    ASSERT_TRUE(_TestTextures1::singleton);
    if (throughTheLoader) ZorimSceneManager::LoadLevelByID(1);  // the main menu, by request
    else ZorimSceneManager::LoadMainMenuSync();
    ASSERT_TRUE(FramesUntil([this, throughTheLoader] { return Showing(throughTheLoader ? "Loader" : "Main Menu"); }));
    Frames(2);
    EXPECT_FALSE(Active("Comic Transition"));
    EXPECT_EQ(_TestTextures1::singleton, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Loads, ComicTransitionLeftTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TheLoadingScene" : "TheMainMenu"; });

// The transition's time is game time: while the game stands still the comic stays and the run waits.
TEST_F(ComicTransitionTest, TheTransitionWaitsWhileTheGameStandsStill) {
    IntroShowing();
    ASSERT_EQ(ZorimSceneManager::StartPreloadedScene(), "Level A");
    ASSERT_TRUE(FramesUntil([this] { return Showing("Level A"); }));
    ASSERT_TRUE(_TestTextures1::singleton && _TestTextures1::singleton->isActivated);
    engine->SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(Active("Comic Transition"));
    EXPECT_FALSE(LevelManager::singleton->IsLevelStart());
    engine->SetTimeScale(1);
    EXPECT_TRUE(FramesUntil([] { return LevelManager::singleton->IsLevelStart(); }, 70));
}

TEST_F(ComicTransitionTest, ASecondTransitionWhileOneIsLiveRemovesItself) {
    IntroShowing();
    _TestTextures1* live = _TestTextures1::singleton;
    ASSERT_TRUE(live);
    engine->Instantiate(live->Object());
    Frames(2);
    EXPECT_EQ(_TestTextures1::singleton, live);
    EXPECT_EQ(engine->FindComponents<_TestTextures1>(true).size(), 1u);
}

}  // namespace
