// How long cracked stone holds, learnt from stones seen to give way: the shortest hold counts, and a
// stone only carried out of view teaches nothing.
#include "devtools/CrackWatcher.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"

using namespace nilo;

namespace {

const engine::Rect kScreen{-8.9f, -5, 14, 10};

struct Stones {
    // Any distinct addresses tell the stones apart, as the eye tells them apart by place.
    int first = 0, second = 0, third = 0;
    const engine::SceneObject* Id(int& stone) { return reinterpret_cast<const engine::SceneObject*>(&stone); }
};

LevelSight::Piece Stone(const engine::SceneObject* id, float x) {
    LevelSight::Piece p;
    p.box = {x, -2.5f, 2.5f, 0.5f};
    p.identity = id;
    p.cracked = true;
    return p;
}

// She stands on the stone from `from`, it is drawn until `gone`, then not; the world does not move.
void Watch(CrackWatcher& watcher, const LevelSight::Piece& stone, double from, double gone) {
    for (double t = from; t < gone + 0.1; t += 1.0 / 60) {
        LevelSight sight;
        if (t < gone) sight.ground.push_back(stone);
        watcher.Saw(t, sight, t < gone ? &sight.ground.back() : nullptr, kScreen);
    }
}

TEST(CrackWatcher, LearnsTheShortestHoldOfTheStonesSeenToGiveWay) {
    Stones ids;
    CrackWatcher watcher;
    EXPECT_FALSE(watcher.Hold()) << "nothing known before a stone gave way";
    Watch(watcher, Stone(ids.Id(ids.first), -6), 1, 1.7);
    ASSERT_TRUE(watcher.Hold());
    EXPECT_NEAR(*watcher.Hold(), 0.7f, 0.02f);
    Watch(watcher, Stone(ids.Id(ids.second), -6), 3, 3.6);
    EXPECT_NEAR(*watcher.Hold(), 0.6f, 0.02f);
    Watch(watcher, Stone(ids.Id(ids.third), -6), 5, 6);
    EXPECT_NEAR(*watcher.Hold(), 0.6f, 0.02f) << "a stone that held longer does not raise it";
}

TEST(CrackWatcher, AStoneCarriedOutOfViewTeachesNothingAndTimeOnCountsFromTheFirstStep) {
    Stones ids;
    CrackWatcher watcher;
    const LevelSight::Piece edge = Stone(ids.Id(ids.first), kScreen.x - 1);  // leaving at the left edge
    Watch(watcher, edge, 1, 1.5);
    EXPECT_FALSE(watcher.Hold());

    LevelSight sight;
    sight.ground.push_back(Stone(ids.Id(ids.second), -6));
    watcher.Saw(2, sight, &sight.ground.back(), kScreen);
    watcher.Saw(2.25, sight, nullptr, kScreen);  // in the air over it
    EXPECT_NEAR(watcher.TimeOn(ids.Id(ids.second), 2.25), 0.25f, 1e-5);
    EXPECT_EQ(watcher.TimeOn(ids.Id(ids.third), 2.25), 0) << "a stone she never stood on";
}

}  // namespace
