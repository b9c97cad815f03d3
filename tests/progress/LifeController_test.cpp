// Lives through the level manager's real death sequence: deaths taken one by one, the loss at the
// last one, god mode, and the row of hoods that turns spent from the right.
#include "progress/LifeController.h"

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "level/LevelManager.h"
#include "progress/LifeUI.h"
#include "progress/progress_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

class LivesTest : public testsupport::GameFixture {
protected:
    LivesTest() : GameFixture(nilo::SystemProfile::LogicWithInterface()) {}
    void Start(const std::string& extra = "", const std::string& lifeFields = "") {
        ASSERT_TRUE(Load(testsupport::ProgressScene(extra, lifeFields)));
        lm = LevelManager::singleton;
        lives = Get<LifeController>("Lives");
        ASSERT_TRUE(lm && lives);
        lm->OnPlayerRespawn.Add(this, 1, [this] { events.push_back("respawn"); });
        lm->OnLevelLost.Add(this, 1, [this] { events.push_back("lost"); });
        lives->OnLifeCountChanged.Add(this, 1, [this](int n) { events.push_back("lives:" + std::to_string(n)); });
        Seconds(0.6);
        ASSERT_TRUE(lm->IsLevelStart());
    }
    // A death through the level manager, as a kill zone starts it; then the respawn wait runs out.
    void Die() {
        lm->PlayerDie(true);
        Seconds(0.3);
        lm->InterruptDelayedRespawn();
        Frames(1);
    }
    LevelManager* lm = nullptr;
    LifeController* lives = nullptr;
    std::vector<std::string> events;
};

TEST_F(LivesTest, ThreeLivesGiveThreeRespawnsAndTheFourthDeathLosesTheLevel) {
    Start();
    struct Death {
        std::vector<std::string> events;
        int livesLeft;
    };
    const Death deaths[] = {
        {{"lives:2", "respawn"}, 2},
        {{"lives:1", "respawn"}, 1},
        {{"lives:0", "respawn"}, 0},  // none left, and she still goes on
        {{"lost"}, 0},               // the count stays, no event
    };
    int n = 0;
    for (const Death& d : deaths) {
        SCOPED_TRACE("death " + std::to_string(++n));
        events.clear();
        Die();
        EXPECT_EQ(events, d.events);
        EXPECT_EQ(lives->CurLifes(), d.livesLeft);
        EXPECT_FALSE(lives->IsFullLifes());
    }
}

TEST_F(LivesTest, FullLivesOnlyUntilTheFirstDeath) {
    Start("", R"(, "maxLifes": 5)");
    EXPECT_EQ(lives->MaxLifes(), 5);
    EXPECT_EQ(lives->CurLifes(), 5);
    EXPECT_TRUE(lives->IsFullLifes());
    Die();
    EXPECT_FALSE(lives->IsFullLifes());
    EXPECT_EQ(lives->CurLifes(), 4);
}

TEST_F(LivesTest, GodModeMakesEveryDeathFree) {
    Start();
    lives->SetGodMode(true);
    for (int i = 0; i < 6; ++i) Die();
    EXPECT_EQ(events, std::vector<std::string>(6, "respawn"));
    EXPECT_EQ(lives->CurLifes(), 3);
    EXPECT_TRUE(lives->IsFullLifes());
}

TEST_F(LivesTest, TakingMoreThanIsLeftChangesNothing) {
    Start();
    EXPECT_FALSE(lives->TryDecreaseLifeCount(4));
    EXPECT_EQ(lives->CurLifes(), 3);
    EXPECT_TRUE(lives->TryDecreaseLifeCount(3));
    EXPECT_EQ(events, (std::vector<std::string>{"lives:0"}));
}

// The life row from its template, under an interface canvas.
class LifeRowTest : public LivesTest {
protected:
    void StartRow(const std::string& lifeFields = "") {
        Start(R"(,
          {"id": "canvas", "name": "Canvas", "components": [{"type": "UIRect"}, {"type": "Canvas"}]},
          {"id": "row", "template": "LifeUI", "parent": "canvas"})",
              lifeFields);
        ui = Get<LifeUI>("LifeUI");
        ASSERT_TRUE(ui);
    }
    // Names of the shown icons from left to right on screen.
    std::vector<std::string> Row() {
        engine::UISystem::Of(*engine)->ApplyLayouts();
        std::vector<std::pair<float, std::string>> shown;
        for (engine::Transform* child : ui->GetTransform().Children()) {
            if (!child->Object().ActiveInHierarchy()) continue;
            shown.push_back({child->Object().GetComponent<engine::UIRect>()->CanvasRect().x, child->Object().Name()});
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> names;
        for (auto& [x, name] : shown) names.push_back(name);
        return names;
    }
    LifeUI* ui = nullptr;
};

// The first hood stands for the life in play: it stays while she plays on her last life and turns
// spent only when the level is lost.
TEST_F(LifeRowTest, HoodsTurnSpentFromTheRightEndAndTheLifeInPlayKeepsItsHood) {
    StartRow();
    const std::string A = "Hood(Clone)", S = "HoodSpent(Clone)";  // copies of the two templates
    const std::vector<std::vector<std::string>> rows = {
        {A, A, A, A}, {A, A, A, S}, {A, A, S, S}, {A, S, S, S}, {S, S, S, S}};
    for (size_t deaths = 0; deaths < rows.size(); ++deaths) {
        SCOPED_TRACE("after " + std::to_string(deaths) + " deaths");
        if (deaths > 0) Die();
        EXPECT_EQ(Row(), rows[deaths]);
        ASSERT_EQ(ui->lifes.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(ui->lifes[i]->Name(), i < 3 - std::min<size_t>(deaths, 3) ? A : S) << "entry " << i;
    }
    ASSERT_EQ(events.back(), "lost");
    lm->PlayerDeathHandler(true);  // a continue bought with a video: she plays on, with no spare life
    EXPECT_EQ(Row(), (std::vector<std::string>{A, S, S, S}));
}

TEST_F(LifeRowTest, ARowAsLongAsTheLivesAndANegativeCountIgnored) {
    StartRow(R"(, "maxLifes": 5)");
    EXPECT_EQ(Row(), std::vector<std::string>(6, "Hood(Clone)")) << "five spare lives and the one in play";
    lives->OnLifeCountChanged.Raise(-1);
    lives->OnLifeCountChanged.Raise(7);  // beyond the row: no icon to replace
    EXPECT_EQ(Row(), std::vector<std::string>(6, "Hood(Clone)"));
}

TEST_F(LifeRowTest, TheSpentHoodPopsInRealTimeAndSettles) {
    StartRow();
    lives->TryDecreaseLifeCount(1);
    engine::SceneObject* spent = ui->lifes.back().Get();
    ASSERT_TRUE(spent);
    // Frozen right after the pop began: the pop waits in real time, so it still runs.
    engine->SetTimeScale(0);
    float highest = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        highest = std::max(highest, spent->GetTransform().LocalScale().y);
        EXPECT_FLOAT_EQ(spent->GetTransform().LocalScale().x, 1);
    }
    EXPECT_GT(highest, 1.2f);
    EXPECT_LE(highest, 1.5f);
    EXPECT_NEAR(spent->GetTransform().LocalScale().y, 1.0f, 1e-4);
}

TEST_F(LifeRowTest, APopStartedWhileFrozenSettlesAtOnce) {
    StartRow();
    engine->SetTimeScale(0);
    Frames(1);  // the last frame's scaled duration is now 0
    lives->TryDecreaseLifeCount(1);
    Frames(2);
    EXPECT_FLOAT_EQ(ui->lifes.back()->GetTransform().LocalScale().y, 1.0f);
}

}  // namespace
