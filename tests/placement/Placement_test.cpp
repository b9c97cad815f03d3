// The placement chain on the real rig: rows into the pool, the strip's offers, the cursor, the probe.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "common/GameLayers.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "level/MovableObject.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/PlacementOccupationChecker.h"
#include "placement/PlatformPlacerUI.h"
#include "placement/PlatformReplacer.h"
#include "placement/Platform.h"
#include "level/PlatformSet.h"
#include "placement_fixture.h"

using namespace nilo;
using testsupport::PlacementTest;
using testsupport::RowSpec;
using testsupport::kThreeRows;

namespace {

// --- rows -------------------------------------------------------------------------------------

TEST_F(PlacementTest, ShortRowsArePaddedWithCopiesOfTheirFirstPlatform) {
    std::vector<std::pair<std::string, float>> five, twenty;
    for (int i = 0; i < 5; ++i) five.push_back({i == 0 ? "PlatformWide" : "PlatformNarrow", 10.0f + 3 * i});
    for (int i = 0; i < 20; ++i) twenty.push_back({"PlatformNarrow", 10.0f + 3 * i});
    Level({{2, -2, five}, {1, -12, twenty}});
    ASSERT_EQ(Pool().GetListCount(2), 15);
    EXPECT_EQ(Pool().GetListCount(1), 20);
    const auto& q = *Pool().GetList(2);
    // The five collected ones first, left to right; then ten copies of the first one.
    for (int i = 0; i < 15; ++i) {
        Platform* p = q[static_cast<size_t>(i)]->GetComponent<Platform>();
        EXPECT_EQ(p->height, 2);
        EXPECT_FLOAT_EQ(p->PlatformSize(), i == 0 || i >= 5 ? 3.5f : 2.0f) << i;
        if (i >= 1 && i < 5) {
            EXPECT_EQ(q[static_cast<size_t>(i)]->Name(), "PlatformNarrow");
        }
    }
    EXPECT_EQ(Platform::platformCount, 0);
    EXPECT_TRUE(PlatformReplacer::isAllRowsReady);
    EXPECT_FALSE(Find("Row 1")) << "finished rows are inactive";
}

TEST_F(PlacementTest, ARowIsOfferedLeftToRightWhateverOrderItsPlatformsAreCollectedIn) {
    // Listed right to left, so the trigger reports them in an order other than the row's own (as a
    // level loaded after another one does); the strip must still hand them out as laid in the row.
    Level({{1, -2, {{"PlatformNarrow", 16}, {"PlatformWide", 13}, {"PlatformNarrow", 10}, {"PlatformMedium", 7}}}});
    const auto& q = *Pool().GetList(1);
    ASSERT_EQ(q.size(), 15u);
    const std::vector<float> sizes = {2.5f, 2.0f, 3.5f, 2.0f};
    for (size_t i = 0; i < q.size(); ++i)
        EXPECT_FLOAT_EQ(q[i]->GetComponent<Platform>()->PlatformSize(), i < sizes.size() ? sizes[i] : 2.5f) << i;
}

TEST_F(PlacementTest, TheLeftmostPlatformOfAnyRowSetsTheStart) {
    Level({{1, -2, {{"PlatformMedium", 4}}}, {2, -1, {{"PlatformMedium", 2.5f}}}});
    EXPECT_EQ(lm->startPosition, (engine::Vec3{2.5f, -1, 0}));
    EXPECT_FLOAT_EQ(cursor->currentXPosition, 2.5f);
}

TEST_F(PlacementTest, PooledPlatformsWaitHiddenAndTheFrontsStandInTheirSlots) {
    Level(kThreeRows);
    for (int h = 1; h <= 3; ++h) {
        Platform* front = Front(h);
        ASSERT_TRUE(front);
        // Slot h: h collider heights (0.5) and h element spaces (0, 1.5) above the base point.
        EXPECT_EQ(front->GetTransform().Position(), (engine::Vec3{100, 100 + 2.0f * h, -1})) << h;
    }
    // The rest wait from the parking spot on, out of sight and apart: piled on one spot they would
    // touch each other in every physics step.
    std::vector<std::pair<std::string, engine::Rect>> parked;
    for (int h = 1; h <= 3; ++h) {
        const auto& q = *Pool().GetList(h);
        for (size_t i = 1; i < q.size(); ++i) {
            const std::string name = std::to_string(h) + "/" + std::to_string(i);
            const engine::Vec3 at = q[i]->GetTransform().Position();
            EXPECT_TRUE(at.x >= 200 && at.y >= 200 && at.z == 0) << name << " waits in sight";
            parked.emplace_back(name, q[i]->GetComponent<engine::BoxCollider2D>()->Bounds());
        }
    }
    EXPECT_EQ(parked.size(), 3u * 14u);
    for (size_t i = 0; i < parked.size(); ++i)
        for (size_t j = i + 1; j < parked.size(); ++j) {
            const engine::Rect& a = parked[i].second;
            const engine::Rect& b = parked[j].second;
            const bool apart = a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y;
            EXPECT_TRUE(apart) << parked[i].first << " touches " << parked[j].first;
        }
}

// --- the cursor -------------------------------------------------------------------------------

TEST_F(PlacementTest, APlatformIsLaidAtTheCursorAtTheYOfItsHeight) {
    const std::string wide4 = R"(, "overrides": {"plate": {"components": [{"type": "SpriteRenderer", "size": [4, 0.5]}]}})";
    ASSERT_TRUE(Load(testsupport::PlacementScene(
        {{1, -2, {{"PlatformMedium", 10}}}, {3, -12, {}}},
        R"(, {"id": "four", "template": "PlatformMedium", "position": [30, -12])" + wide4 + "}")));
    lm = LevelManager::singleton;
    // The row of height 3 covers y -12, where the four-unit platform lies; the level height is 1.5.
    Get<PlatformPlacerUI>("Placement Cursor")->platformLevelHeight = 1.5f;
    Frames(3);
    cursor = Get<PlatformPlacerUI>("Placement Cursor");
    ASSERT_EQ(lm->startPosition, (engine::Vec3{10, -2, 0}));
    Platform* p = Front(3);
    ASSERT_TRUE(p);
    ASSERT_FLOAT_EQ(p->PlatformSize(), 4);
    p->OnTapped();
    EXPECT_EQ(p->GetTransform().Position(), (engine::Vec3{10, 1, 0}));
    EXPECT_FLOAT_EQ(cursor->currentXPosition, 14);
    EXPECT_TRUE(p->isMoving);
    EXPECT_FALSE(p->IsSelectable());
}

TEST_F(PlacementTest, TheCursorMovesWithTheWorldOnlyWhileTheRunIsUnderWay) {
    Level(kThreeRows);
    const float start = cursor->currentXPosition;
    Frames(6);  // still idle: the run starts half a second after the manager
    EXPECT_FLOAT_EQ(cursor->currentXPosition, start);
    Seconds(0.5);
    ASSERT_TRUE(lm->IsLevelStart());
    const float before = cursor->currentXPosition;
    const long long steps0 = engine->GetClock().physicsStepCount;
    Frames(30);
    const long long steps = engine->GetClock().physicsStepCount - steps0;
    EXPECT_NEAR(before - cursor->currentXPosition, 0.05f * steps, 1e-4f);
    lm->SetWorldIdleState(true);
    const float idle = cursor->currentXPosition;
    Frames(10);
    EXPECT_FLOAT_EQ(cursor->currentXPosition, idle);
}

TEST_F(PlacementTest, APlatformAlreadyAheadIsSkippedWithinDeltaPos) {
    Level(kThreeRows);
    struct Case {
        float platformX;  // relative to the cursor
        bool skipped;
    };
    for (Case c : {Case{-0.5f, true}, Case{-1.0f, false}, Case{2.0f, true}}) {
        cursor->currentXPosition = 40;
        engine::SceneObject& ahead = engine->CreateObject("Fixed Ground");
        ahead.GetTransform().SetPosition({40 + c.platformX, -30, 0});
        auto* sprite = ahead.AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite("pf_ground");  // simple mode: the image's own width counts
        const float width = sprite->GetSprite()->bounds.w;
        cursor->PlatformDetecktedHandler(&ahead);
        EXPECT_FLOAT_EQ(cursor->currentXPosition, c.skipped ? 40 + width : 40.0f) << c.platformX;
        engine->Destroy(&ahead);
        Frames(1);
    }
}

TEST_F(PlacementTest, TheProbeLooksAfreshAtEveryNewPlaceEvenOverTheSameObstacle) {
    Level(kThreeRows);
    const engine::Vec3 probe = Find("Placement Probe")->GetTransform().Position();
    // Thorns along the first height's band, wider than several platforms.
    engine::SceneObject& thorns = engine->CreateObject("Thorns");
    thorns.SetTag(GlobalParams::TAG_DEADLY);
    thorns.SetLayer(GameLayers::Deadly);
    auto* box = thorns.AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {30, 0.4f};
    thorns.GetTransform().SetPosition({probe.x + 15, probe.y + 0.5f, 0});
    Frames(2);
    ASSERT_FALSE(Front(1)->IsSelectable());
    // Taking an offer frees the others; the probe, moved on and still over the thorns, blocks again.
    Front(3)->OnTapped();
    ASSERT_TRUE(Front(1)->IsSelectable());
    Frames(2);
    EXPECT_FALSE(Front(1)->IsSelectable()) << "the thorns lie at the new place too";
}

TEST_F(PlacementTest, GroundLyingEndToEndAheadIsSkippedPieceByPiece) {
    Level(kThreeRows);
    const float start = cursor->currentXPosition;
    const engine::Vec3 probe = Find("Placement Probe")->GetTransform().Position();
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* island = engine->InstantiateTemplate("LevelIsland4");
        ASSERT_TRUE(island);
        island->GetTransform().SetPosition({start + 4.0f * static_cast<float>(i), probe.y, 0});
        island->GetComponent<MovableObject>()->isMoving = false;
    }
    Frames(6);
    EXPECT_NEAR(cursor->currentXPosition, start + 8, 1e-3) << "past both islands, each found by a new look";
}

// The level's own ground met at its edges: an island some way ahead of the path waits for a tap to
// fill the gap before it; the platform ends at its edge unless it passes high enough above it, and
// the cursor then goes on from the island's far edge.
TEST_F(PlacementTest, AnIslandAheadIsMetAtItsEdgesByTheNextTap) {
    struct Case {
        float gap;        // from the path's end (the start, x 10) to the island
        int height;       // the row tapped then
        float laidAt;     // where that platform is laid
        float nextHigh;   // where a tap on the high row lays the next one: on from the path's end
    };
    // Rows: 1 at the island's top (2.5 wide), 2 just above it (3.5 wide), 3 high above it (2.5 wide).
    for (Case c : {Case{1.5f, 1, 9.0f, 11.5f}, Case{1.5f, 2, 8.0f, 11.5f}, Case{1.5f, 3, 10.0f, 12.5f},
                   Case{0.3f, 1, 7.8f, 10.3f}, Case{2.0f, 3, 10.0f, 12.5f}}) {
        const std::string island = R"(, {"id": "island", "template": "LevelIsland4", "position": [)" +
                                   std::to_string(10 + c.gap) + R"(, -2]})";
        Level(kThreeRows, island);
        lm->SetWorldIdleState(true);
        const float islandEnd = 10 + c.gap + 4;
        Frames(2);
        EXPECT_FLOAT_EQ(cursor->currentXPosition, 10) << c.gap << ": the gap before the island is still to fill";
        Platform* p = Front(c.height);
        p->OnTapped();
        EXPECT_NEAR(p->GetTransform().Position().x, c.laidAt, 1e-3) << c.gap << ", row " << c.height;
        Frames(2);
        EXPECT_NEAR(cursor->currentXPosition, islandEnd, 1e-3) << c.gap << ", row " << c.height;
        // High above the island the path goes on from where it ended; a low platform after the island.
        Platform* high = Front(3);
        high->OnTapped();
        EXPECT_NEAR(high->GetTransform().Position().x, c.nextHigh, 1e-3) << c.gap << ", row " << c.height;
        Frames(2);
        Platform* low = Front(1);
        low->OnTapped();
        EXPECT_GE(low->GetTransform().Position().x, islandEnd - 1e-3) << c.gap << ", row " << c.height;
    }
}

TEST_F(PlacementTest, ARespawnAtALanternOnAnIslandGoesOnFromItsFarEdgeAndLaysNothing) {
    Level(kThreeRows, R"(, {"id": "island", "template": "LevelIsland6", "position": [30, -1]})");
    const int waiting = Pool().GetListCount(2);
    lm->SetNewStart({31, -1, 0}, 2);  // the lantern stands one unit into the island, on its top
    EXPECT_FLOAT_EQ(cursor->currentXPosition, 36);
    EXPECT_EQ(Pool().GetListCount(2), waiting) << "the island is the platform she comes back on";
    // Beside the island the platform of the lantern's height is laid as before.
    lm->SetNewStart({50, -1, 0}, 2);
    EXPECT_FLOAT_EQ(cursor->currentXPosition, 53.5f);
    EXPECT_EQ(Pool().GetListCount(2), waiting - 1);
}

TEST_F(PlacementTest, ATapOnABlockedOfferLaysNothingAndShakesItWithoutASparkle) {
    Level(kThreeRows);
    Platform* offer = Front(2);
    strip->OnBlockedHandler(2);
    ASSERT_FALSE(offer->IsSelectable());
    int selected = 0, sparkles = 0, refused = 0;
    Platform::OnPlatformSelected.Add(this, 1, [&](int) { ++selected; });
    Platform::OnPlayEffect.Add(this, 2, [&](engine::Vec3) { ++sparkles; });
    Platform::OnSelectionRefused.Add(this, 3, [&](engine::Vec3) { ++refused; });
    const float cursorBefore = cursor->currentXPosition;
    const engine::Vec3 slot = offer->GetTransform().Position();
    const engine::Vec3 plate = offer->backgrSprite->GetTransform().LocalPosition();
    engine->SetTimeScale(0);  // it answers in a paused game as well
    offer->OnTapped();
    float widest = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        widest = std::max(widest, std::fabs(offer->RefusedShakeOffset()));
    }
    Seconds(Platform::refusedShakeSeconds);
    engine->SetTimeScale(1);
    Platform::OnPlatformSelected.RemoveAll(this);
    Platform::OnPlayEffect.RemoveAll(this);
    Platform::OnSelectionRefused.RemoveAll(this);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(sparkles, 0);
    EXPECT_FLOAT_EQ(cursor->currentXPosition, cursorBefore) << "nothing is laid";
    EXPECT_EQ(Front(2), offer) << "still on offer";
    EXPECT_GT(widest, 0.02f) << "the offer shakes";
    EXPECT_EQ(offer->RefusedShakeOffset(), 0.0f);
    EXPECT_EQ(offer->GetTransform().Position(), slot);
    EXPECT_EQ(offer->backgrSprite->GetTransform().LocalPosition(), plate) << "at rest again";
}

TEST_F(PlacementTest, APlatformsWidthIsItsNarrowestCountedSprite) {
    Level(kThreeRows);
    engine::SceneObject& root = engine->CreateObject("Builder Platform");
    auto add = [&](const char* name, float width, const char* tag) {
        engine::SceneObject& o = engine->CreateObject(name, &root.GetTransform());
        o.SetTag(tag);
        auto* s = o.AddComponent<engine::SpriteRenderer>();
        s->SetSprite("pf_plate");
        s->drawMode = engine::SpriteDrawMode::Sliced;
        s->size = {width, 0.5f};
    };
    add("wide", 3, "Untagged");
    add("narrow", 2, "Untagged");
    add("ignored", 1, "Ignored");
    EXPECT_FLOAT_EQ(PlatformPlacerUI::GetPlatformOffset(root), 2);
    EXPECT_TRUE(std::isinf(PlatformPlacerUI::GetPlatformOffset(engine->CreateObject("Bare"))));
}

TEST_F(PlacementTest, ARespawnWithNoQueueForTheHeightPutsTheCursorBackAndLaysNothing) {
    Level(kThreeRows);
    cursor->currentXPosition = 33;
    lm->SetNewStart({50, -2, 0}, 7);
    EXPECT_FLOAT_EQ(cursor->currentXPosition, 10);
    // With a queue: the front is laid at the checkpoint's x in the world look, without a selection.
    std::vector<int> selected;
    Platform::OnPlatformSelected.Add(this, 1, [&](int h) { selected.push_back(h); });
    Platform* front = Front(2);
    lm->SetNewStart({50, -2, 0}, 2);
    Platform::OnPlatformSelected.RemoveAll(this);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(front->GetTransform().Position(), (engine::Vec3{50, -1, 0}));
    EXPECT_TRUE(front->isMoving);
    EXPECT_FALSE(front->IsSelectable());
    EXPECT_FLOAT_EQ(cursor->currentXPosition, 53.5f);
}

}  // namespace
