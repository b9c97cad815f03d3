// World scrolling: every moving object steps left by speed × step while the run is under way.
#include "level/MovableObject.h"

#include "level/LevelManager.h"
#include "scenes/ZorimSceneManager.h"
#include "level/level_scene.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// A level with two moving objects and one with `isMoving` off, which must keep its place through
// scrolling and world shifts alike.
class MovableObjectTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(testsupport::LevelScene(R"(,
          {"id": "a", "name": "A", "position": [3, 1], "components": [{"type": "MovableObject"}]},
          {"id": "b", "name": "B", "position": [7, 2], "components": [{"type": "MovableObject"}]},
          {"id": "still", "name": "Still", "position": [5, 0], "components": [{"type": "MovableObject", "isMoving": false}]})")));
        lm = LevelManager::singleton;
    }
    float X(const char* name) { return Find(name)->GetTransform().Position().x; }
    LevelManager* lm = nullptr;
};

TEST_F(MovableObjectTest, NothingMovesBeforeTheStartAndEverythingMovesAlikeAfter) {
    Frames(30);
    EXPECT_FLOAT_EQ(X("A"), 3);
    EXPECT_FLOAT_EQ(X("B"), 7);
    Frames(1);  // SetReady half a second after the first frame
    // Steps are counted from the start frame on, since earlier ones move nothing. 60 frames are
    // one second, or 50 physics steps of 0.02 s, and at 0.05 units a step A goes from 3 to 0.5.
    const long long stepsBefore = engine->GetClock().physicsStepCount;
    Frames(60);
    const long long steps = engine->GetClock().physicsStepCount - stepsBefore;
    EXPECT_EQ(steps, 50);
    EXPECT_NEAR(X("A"), 3 - 0.05f * steps, 1e-4);
    EXPECT_NEAR(X("B"), 7 - 0.05f * steps, 1e-4);
    EXPECT_FLOAT_EQ(X("Still"), 5);
    EXPECT_FLOAT_EQ(Find("A")->GetTransform().Position().y, 1);
}

TEST_F(MovableObjectTest, IdleWorldStandsStillAndASpeedChangeActsAtTheNextStep) {
    Seconds(0.5);
    Frames(1);
    lm->SetWorldIdleState(true);
    const float a = X("A");
    Frames(30);
    EXPECT_FLOAT_EQ(X("A"), a);
    lm->SetWorldIdleState(false);
    lm->SetLevelSpeed(5);
    // Steps are read from the clock because frames and physics steps do not line up one to one.
    // Speed 5 × 0.02 s is 0.1 units a step.
    const long long before = engine->GetClock().physicsStepCount;
    Frames(6);
    const long long steps = engine->GetClock().physicsStepCount - before;
    EXPECT_NEAR(X("A"), a - 0.1f * steps, 1e-4);
}

TEST_F(MovableObjectTest, WorldShiftMovesEveryMovingObjectAtOnce) {
    // No frame is run: the shift acts inside the call, and even before the level has started.
    lm->SetOffset(4);
    EXPECT_FLOAT_EQ(X("A"), 7);
    EXPECT_FLOAT_EQ(X("B"), 11);
    EXPECT_FLOAT_EQ(X("Still"), 5);
}

TEST_F(MovableObjectTest, AnObjectSwitchedOffAndOnAgainStillTakesWorldShifts) {
    engine::SceneObject* a = Find("A");
    a->SetActive(false);
    lm->SetOffset(1);
    EXPECT_FLOAT_EQ(a->GetTransform().Position().x, 3);  // switched off: left out
    a->SetActive(true);
    lm->SetOffset(1);
    // 3 + 1: the shift missed while switched off is not made up later.
    EXPECT_FLOAT_EQ(X("A"), 4);
    EXPECT_EQ(lm->OnAddOffsetToAllObjects.Count(), 3u);  // one subscription each, none doubled
}

TEST_F(MovableObjectTest, AReloadedLevelsObjectsFollowTheNewManager) {
    Load(testsupport::LevelScene(R"(, {"id": "c", "name": "C", "position": [1, 0], "components": [{"type": "MovableObject"}]})"));
    ASSERT_NE(LevelManager::singleton, nullptr);
    // The manager pointer is shared by all moving objects, so after a reload it must name the new
    // manager, or C would miss the shift.
    EXPECT_EQ(MovableObject::levelManager.Get(), LevelManager::singleton);
    LevelManager::singleton->SetOffset(2);
    EXPECT_FLOAT_EQ(X("C"), 3);
}

TEST_F(MovableObjectTest, AnObjectMadeBeforeAnyLevelFollowsTheLevelLoadedAfterIt) {
    // A scene with no level in it: the object waits for the scene manager's word.
    ASSERT_TRUE(Load(R"({"objects": [{"id": "early", "name": "Early", "position": [1, 0], "components": [{"type": "MovableObject"}]}]})", "Before"));
    std::string error;
    auto level = engine::BuildSceneFromText(engine->Assets(), "Level.json", testsupport::LevelScene(), error);
    ASSERT_TRUE(level) << error;
    // Added beside the first scene, so the early object lives on.
    engine->AddLoadedScene(std::move(level), engine::LoadMode::Additive);
    // The level was put in by hand, so the test raises the event itself. It makes the waiting
    // object take up the new manager, and the shift then carries it from 1 to 5.
    ZorimSceneManager::OnPlaySceneLoaded.Raise("Level");
    LevelManager::singleton->SetOffset(4);
    EXPECT_FLOAT_EQ(X("Early"), 5);
}

}  // namespace
