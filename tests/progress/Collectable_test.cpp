// Snowflakes scrolling into Nilo: the level's counts, the counter on the interface, the camera's
// shakes and the run report, on the real engine with real triggers.
#include "progress/Collectable.h"

#include <string>
#include <vector>

#include "effects/PerlinShake.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_system.h"
#include "level/LevelManager.h"
#include "progress/CollectableController.h"
#include "progress/CollectableUI.h"
#include "progress/progress_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Returns a JSON object with a leading comma, to be appended to a scene's object list. The static
// counter keeps ids unique when a scene holds several flakes, and it runs on across tests, so no
// test may rely on a particular id. Tests find a flake by the name "Snowflake".
std::string Flake(float x, float y) {
    static int made = 0;
    return R"(, {"id": "flake)" + std::to_string(++made) + R"(", "template": "Snowflake", "position": [)" + std::to_string(x) + ", " + std::to_string(y) + "]}";
}

class CollectableTest : public testsupport::GameFixture {
protected:
    CollectableTest() : GameFixture(nilo::SystemProfile::LogicWithInterface()) {}
    // extra goes straight after the last object of the list, so it must be empty or begin with a
    // comma. The pointers are fetched after loading because the components exist from then on.
    void Start(const std::string& extra) {
        ASSERT_TRUE(Load(testsupport::ProgressScene(R"(,
          {"id": "counter", "name": "Collectables", "components": [{"type": "CollectableController"}]},
          {"id": "cam", "template": "CameraShake"},
          {"id": "canvas", "name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
          {"id": "snow", "template": "CollectableUI", "parent": "canvas"})" +
                                                    extra)));
        counter = CollectableController::singleton;
        shaker = Get<PerlinShake>("Level Camera");
        ui = Get<CollectableUI>("CollectableUI");
        ASSERT_TRUE(counter && shaker && ui);
        Frames(1);
    }
    CollectableController* counter = nullptr;
    PerlinShake* shaker = nullptr;
    CollectableUI* ui = nullptr;
};

TEST_F(CollectableTest, TwelveInTheLevelFivePickedUpFiveSmallShakes) {
    // Five in her path at her height, seven high above it.
    std::string flakes;
    // Places flakes at x = 2, 3.5, 5, 6.5 and 8, so they reach her one after another and each
    // pick-up can be seen as a shake of its own.
    for (int i = 0; i < 5; ++i) flakes += Flake(2.0f + 1.5f * i, 0.5f);
    for (int i = 0; i < 7; ++i) flakes += Flake(2.0f + i, 6);
    Start(flakes);
    // The total covers all 5 + 7 = 12 flakes before any is picked up, and the run report must
    // agree with the counter.
    EXPECT_EQ(counter->TotalCurrencyAmount(), 12);
    EXPECT_EQ(recorder->Result().total, 12);

    std::vector<float> shakes;
    counter->OnCurrencyAdded.Add(this, 1, [&] {
        // The camera effects answered first: a shake is asked for with the pick-up settings.
        EXPECT_TRUE(shaker->testPosition);
        shakes.push_back(shaker->magnitude);
        EXPECT_FLOAT_EQ(shaker->duration, 0.33f);
    });
    Seconds(6);
    EXPECT_EQ(counter->CurrencyAmount(), 5);
    // Compares the number of shakes as well as their strength: five entries, each 0.1.
    EXPECT_EQ(shakes, std::vector<float>(5, 0.1f));
    EXPECT_EQ(ui->count, 5);
    EXPECT_EQ(ui->snowCount->text, "5");
    EXPECT_TRUE(ui->IsXEnabled());
    EXPECT_EQ(recorder->Result().collected, 5);
    EXPECT_EQ(recorder->Result().total, 12);
}

TEST_F(CollectableTest, OnlyThePlayerPicksUpAndEachFlakeOnce) {
    // The crate shares the Player layer and has a moving body, so this shows that the layer alone
    // is not enough to collect a flake.
    Start(Flake(3, 0.5f) + R"(,
      {"id": "crate", "name": "Crate", "layer": "Player", "position": [3, 1],
       "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.4, 0.4]}]})");
    int collected = 0;
    ASSERT_TRUE(Find("Snowflake"));
    // Must be attached now: once the flake is collected, Find no longer returns it.
    Find("Snowflake")->GetComponent<Collectable>()->OnCollected.Add(this, 1, [&] { ++collected; });
    Seconds(0.4);  // the crate falls through the flake
    EXPECT_EQ(counter->CurrencyAmount(), 0);
    // Proves that the crate really passed the flake's height of 0.5, so the zero count above means
    // it was refused and not that it missed.
    EXPECT_LT(Find("Crate")->GetTransform().Position().y, 0.5f);
    Seconds(1.5);  // the world brings it to her
    EXPECT_EQ(counter->CurrencyAmount(), 1);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(Find("Snowflake"), nullptr);  // inactive now
}

TEST_F(CollectableTest, ADeathShakesHardAtTheDeathEventAndCollectedFlakesStayCollected) {
    // The flake lies where she stands and is taken at once, while the spike at x = 2 has to scroll
    // to her. That keeps the two shakes apart in time.
    Start(Flake(0, 0.5f) + R"(,
      {"id": "spike", "name": "Spike", "layer": "Deadly", "position": [2, 0.5],
       "components": [{"type": "BoxCollider2D", "size": [0.4, 0.4], "isTrigger": true}, {"type": "MovableObject"},
                      {"type": "KillZone"}]})");
    Seconds(0.3);
    ASSERT_EQ(counter->CurrencyAmount(), 1);
    Seconds(0.5);  // the pick-up shake has run out
    auto* lm = LevelManager::singleton;
    bool touched = false;
    lm->OnPlayerDie.Add(this, 1, [&](bool) { touched = true; });
    std::vector<float> atDeath;
    // The limit of 200 frames makes a death that never comes fail at the assertion below instead
    // of looping forever.
    for (int i = 0; i < 200 && !touched; ++i) {
        Frames(1);
        // Paused but not yet touched is the gap between the hit and the death event. The shaker
        // must still hold the pick-up's 0.1 there, and 0.33 once the event has come.
        if (lm->IsPaused() && !touched) {
            EXPECT_FLOAT_EQ(shaker->magnitude, 0.1f) << "no death shake before the delay";
        }
    }
    ASSERT_TRUE(touched);
    EXPECT_FLOAT_EQ(shaker->magnitude, 0.33f);
    EXPECT_FLOAT_EQ(shaker->duration, 0.33f);
    Frames(1);
    EXPECT_TRUE(shaker->IsShaking());
    Seconds(3.5);  // through the respawn wait
    EXPECT_EQ(counter->CurrencyAmount(), 1);
    EXPECT_EQ(counter->TotalCurrencyAmount(), 1);
    EXPECT_EQ(Find("Snowflake"), nullptr);
}

TEST_F(CollectableTest, TheRatingCanShowItsOwnTextWithoutTheX) {
    Start("");
    // SetText hides the X by itself, so a caller who wants both has to switch the X on afterwards.
    ui->SetText("50%");
    EXPECT_EQ(ui->snowCount->text, "50%");
    EXPECT_FALSE(ui->IsXEnabled());
    ui->SetXEnabled(true);
    EXPECT_TRUE(ui->IsXEnabled());
}

TEST_F(CollectableTest, ASecondCounterRemovesItself) {
    Start(R"(, {"id": "c2", "name": "Second", "components": [{"type": "CollectableController"}]})" + Flake(20, 0.5f));
    EXPECT_EQ(CollectableController::singleton, counter);
    // The component is gone while its object stays in the scene, and the flake is still counted
    // once.
    EXPECT_EQ(Find("Second")->GetComponent<CollectableController>(), nullptr);
    EXPECT_EQ(counter->TotalCurrencyAmount(), 1);
}

}  // namespace
