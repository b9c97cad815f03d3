/*
 * Loads a level built from row specs, runs it three frames, and keeps pointers to the level
 * manager, strip and cursor for the tests to use. Level has to come first in a test body: the
 * pointers are null until then, and Pool, Front and Selectable go through lm without checking it.
 * Front and Selectable both look at the head of a height's queue.
 */
#pragma once
// The placement rig's level, run until the rows are pooled and the cursor has started.
#include <map>
#include <string>
#include <vector>

#include "level/LevelManager.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"
#include "level/PlatformSet.h"
#include "placement_scene.h"
#include "support/game_fixture.h"

namespace testsupport {

using nilo::ElementSetPlacerUI;
using nilo::LevelManager;
using nilo::Platform;
using nilo::PlatformPlacerUI;
using nilo::PlatformSet;

class PlacementTest : public testsupport::GameFixture {
public:
    // Loads the level and runs until the rows are pooled and the cursor has started.
    void Level(const std::vector<RowSpec>& rows, const std::string& extra = "", const std::string& manager = "") {
        // A failed ASSERT in this void helper returns from the helper alone, so the calling test
        // body would carry on.
        ASSERT_TRUE(Load(testsupport::PlacementScene(rows, extra, manager)));
        lm = LevelManager::singleton;
        Frames(3);
        strip = Get<ElementSetPlacerUI>("Strip");
        cursor = Get<PlatformPlacerUI>("Placement Cursor");
        ASSERT_TRUE(strip && strip->isInited);
    }
    PlatformSet& Pool() { return *lm->platformSet; }
    // Null covers both a height without a list and a list that has run empty.
    Platform* Front(int h) {
        auto* q = Pool().GetList(h);
        return q && !q->empty() ? (*q)[0]->GetComponent<Platform>() : nullptr;
    }
    // Heights with an empty queue are left out of the map rather than entered as false.
    std::map<int, bool> Selectable() {
        std::map<int, bool> out;
        for (auto& [h, q] : Pool().Entries())
            if (!q.empty()) out[h] = q.front()->GetComponent<Platform>()->IsSelectable();
        return out;
    }
    LevelManager* lm = nullptr;
    ElementSetPlacerUI* strip = nullptr;
    PlatformPlacerUI* cursor = nullptr;
};


// Height 1 is the one row with a second platform to follow its front.
inline const std::vector<RowSpec> kThreeRows = {{1, -2, {{"PlatformMedium", 10}, {"PlatformNarrow", 14}}},
                                         {2, -12, {{"PlatformWide", 20}}},
                                         {3, -15, {{"PlatformMedium", 20}}}};

}  // namespace testsupport
