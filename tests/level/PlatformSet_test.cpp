// The pool on its own: first in, first out per height, heights in the order first added, and the
// events that the strip and the cursor follow.
#include "level/PlatformSet.h"

#include <vector>

#include "placement/Platform.h"
#include "support/game_fixture.h"

using namespace nilo;

namespace {

// Checks a pool of platforms queued by height, without loading a level. The fixture makes four
// platform objects and subscribes to both events before any test adds to the set, so the two lists
// of heights record each change in order. Tests compare those lists with what the queues return,
// and objects is indexed by creation order.
class PlatformSetTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& o = engine->CreateObject("P" + std::to_string(i));
            o.AddComponent<Platform>();
            objects.push_back(&o);
        }
        set.OnPlatformListChanged.Add(this, 1, [this](int h) { changed.push_back(h); });
        set.OnPlatformRemoved.Add(this, 1, [this](int h) { removed.push_back(h); });
    }
    PlatformSet set;
    std::vector<engine::SceneObject*> objects;
    std::vector<int> changed, removed;
};

TEST_F(PlatformSetTest, EachHeightIsAQueueAndHeightsKeepTheirFirstOrder) {
    set.AddOneElementToList(objects[0], 3);
    set.AddElementList(std::vector<engine::SceneObject*>{objects[1], objects[2]}, 1);
    // Joins the queue opened first, so height 3 holds objects 0 and 3 while height 1 holds 1 and
    // 2. Two pulls at 3 therefore skip the platforms added in between.
    set.AddOneElementToList(objects[3], 3);
    EXPECT_EQ(changed, (std::vector<int>{3, 1, 1, 3})) << "one change per platform added";
    EXPECT_EQ(objects[1]->GetComponent<Platform>()->height, 1) << "a platform takes the height of its queue";
    ASSERT_EQ(set.Entries().size(), 2u);
    EXPECT_EQ(set.Entries()[0].first, 3);
    EXPECT_EQ(set.Entries()[1].first, 1);
    EXPECT_EQ(set.PullPlatform(3), objects[0]);
    EXPECT_EQ(set.PullPlatform(3), objects[3]);
    EXPECT_EQ(set.GetListCount(3), 0);
    EXPECT_EQ(removed, (std::vector<int>{3, 3}));
    EXPECT_TRUE(set.Contains(objects[1]));
    EXPECT_FALSE(set.Contains(objects[0])) << "pulled, it is no longer pooled";
}

TEST_F(PlatformSetTest, EmptyOrUnknownHeightsGiveNothingAndRaiseNothing) {
    set.AddOneElementToList(nullptr, 2);
    EXPECT_TRUE(changed.empty());
    // A null add must not even create the height: the lookup gives no queue, not an empty one.
    EXPECT_EQ(set.GetList(2), nullptr);
    EXPECT_EQ(set.GetListCount(7), 0);
    EXPECT_EQ(set.PullPlatform(7), nullptr);
    set.AddOneElementToList(objects[0], 2);
    set.PullPlatform(2);
    EXPECT_EQ(set.PullPlatform(2), nullptr) << "an emptied height is still known, but gives nothing";
    EXPECT_EQ(removed, (std::vector<int>{2}));
    ASSERT_NE(set.GetList(2), nullptr);
}

TEST_F(PlatformSetTest, ARowAddedFromItsOwnQueueDoublesItAndAClearedHeightIsGone) {
    set.AddOneElementToList(objects[0], 1);
    set.AddOneElementToList(objects[1], 1);
    set.AddElementList(*set.GetList(1), 1);  // the very queue that grows
    EXPECT_EQ(set.GetListCount(1), 4);
    // The queue becomes 0, 1, 0, 1, so index 2 is the first platform again. Walking the live queue
    // while appending could run on invalid iterators or never end.
    EXPECT_EQ((*set.GetList(1))[2].Get(), objects[0]);
    changed.clear();
    set.ClearElementList(1);
    EXPECT_EQ(set.GetList(1), nullptr);
    EXPECT_TRUE(set.Entries().empty());
    EXPECT_EQ(changed, (std::vector<int>{1}));
}

TEST_F(PlatformSetTest, ADestroyedPlatformLeavesAnEmptyPlaceThatPullsAsNothing) {
    set.AddOneElementToList(objects[0], 1);
    set.AddOneElementToList(objects[1], 1);
    engine->Destroy(objects[0]);
    Frames(1);
    EXPECT_EQ(set.GetListCount(1), 2);
    // A null pull does not prove a queue empty: the destroyed platform still counted and used up
    // this pull, and the next one gives objects[1].
    EXPECT_EQ(set.PullPlatform(1), nullptr);
    EXPECT_EQ(set.PullPlatform(1), objects[1]);
}

}  // namespace
