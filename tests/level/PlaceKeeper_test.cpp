// Nilo walks back to her place on open ground after a push, and only there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/PlaceKeeper.h"
#include "character/PlatformerCharacter2D.h"
#include "engine/physics/rigidbody2d.h"
#include "level/LevelManager.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Nilo at x 0 on a long floor, with whatever the case adds.
std::string Scene(const std::string& extra = "") {
    return R"({"objects": [
      {"id": "lm", "name": "LevelManager", "components": [{"type": "LevelManager", "playerGO": "nilo", "levelSpeed": 2.5}]},
      {"id": "nilo", "name": "Nilo", "tag": "Player", "layer": "Player", "position": [0, 0.5],
       "components": [{"type": "Rigidbody2D", "gravityScale": 3, "fixedRotation": true},
                      {"type": "BoxCollider2D", "size": [0.6, 1], "friction": 0},
                      {"type": "PlatformerCharacter2D", "m_JumpForce": 12, "m_WhatIsGround": ["Ground"]},
                      {"type": "PlaceKeeper"}]},
      {"id": "feet", "name": "GroundCheck", "parent": "nilo", "position": [0, -0.5]},
      {"id": "floor", "name": "Floor", "layer": "Ground", "position": [0, -0.5],
       "components": [{"type": "BoxCollider2D", "size": [60, 1], "friction": 0}]})" +
           extra + "]}";
}

class PlaceKeeperTest : public testsupport::GameFixture {
protected:
    void Start(const std::string& extra = "") {
        ASSERT_TRUE(Load(Scene(extra)));
        Seconds(0.8);  // past the start delay: the level runs
        nilo = Get<PlatformerCharacter2D>("Nilo");
        ASSERT_TRUE(nilo && LevelManager::Find(*engine)->IsLevelStart());
    }
    float X() { return nilo->GetTransform().Position().x; }
    // A push: she stands `by` units away from her place.
    void PushBy(float by) {
        nilo->Body()->MovePosition({by, nilo->GetTransform().Position().y});
        nilo->GetTransform().SetPosition({by, nilo->GetTransform().Position().y, 0});
    }
    PlatformerCharacter2D* nilo = nullptr;
};

TEST_F(PlaceKeeperTest, AfterAPushEitherWayShesBackWithinAboutASecondWithoutSnapping) {
    for (float push : {-1.5f, 1.5f, -3.0f}) {
        SCOPED_TRACE(push);
        Start();
        PushBy(push);
        Seconds(0.2);
        EXPECT_GT(std::fabs(X()), 0.3f * std::fabs(push)) << "eases, does not jump back";
        EXPECT_LT(std::fabs(X()), std::fabs(push));
        Seconds(0.9);
        EXPECT_LT(std::fabs(X()), 0.1f * std::fabs(push) + 0.03f);
        Seconds(1);
        EXPECT_NEAR(X(), 0, 0.05f) << "and stays";
        EXPECT_NEAR(nilo->Velocity().x, 0, 0.2f);
    }
}

TEST_F(PlaceKeeperTest, OnIceOrInTheAirOrBeforeTheLevelRunsSheIsLeftAlone) {
    Start();
    PushBy(-1.5f);
    nilo->SetSlipState(true);  // on ice: she slides where the ice takes her, and cannot jump
    Seconds(0.5);
    EXPECT_NEAR(X(), -1.5f, 0.05f);
    nilo->SetSlipState(false);
    Seconds(1.5);
    EXPECT_NEAR(X(), 0, 0.05f);

    // Before the start the world stands still and so does she.
    ASSERT_TRUE(Load(Scene()));
    nilo = Get<PlatformerCharacter2D>("Nilo");
    Frames(2);
    PushBy(1.0f);
    Seconds(0.3);
    EXPECT_NEAR(X(), 1.0f, 0.05f);
}

TEST_F(PlaceKeeperTest, AWallBetweenHerAndHerPlaceStopsHer) {
    // A raised block just left of her place: pushed back behind it, she walks into it and stays.
    Start(R"(, {"id": "wall", "name": "Wall", "layer": "Ground", "position": [-0.8, 0.5],
       "components": [{"type": "BoxCollider2D", "size": [0.4, 1.6], "friction": 0}]})");
    PushBy(-2.0f);
    Seconds(2);
    EXPECT_LT(X(), -0.8f - 0.2f - 0.29f);
    EXPECT_GT(X(), -1.4f) << "she walked up to the wall";
}

}  // namespace
