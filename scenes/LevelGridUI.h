#pragma once
// The level grid: one button per level of the catalogue, numbered 1, 2, 3... in catalogue order
// (index 0 is never offered) but for the tutorial, which has a mark of its own and no number, so
// that the button numbered 1 starts "Level 1", in rows of gridWidth, built once when first active from the saved
// progress. A level counts as open when its index is not above the last opened level's. With a
// heading template, each world's levels come under their world's heading and start a new row.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class ProgressManager;

// One button of the grid as the walk over the catalogue decides it.
struct LevelGridEntry {
    int levelId;
    int levelNumber;  // 0 for the tutorial
    bool isOpen;
    int rating;
    int world;  // 0 outside the worlds
    bool isLastOpened = false;  // keys and gamepads start on it
};
// The walk shared by the grids: every Level item from index 1 on.
std::vector<LevelGridEntry> LevelGridEntries(const std::string& catalogueAsset, const ProgressManager* progress,
                                             bool isAllUnlocked, const std::string& assetRoot);

class LevelGridUI : public engine::Component {
public:
    // Designer-set.
    std::string sceneDataList = "Scenes";  // the catalogue asset
    std::string gridElement;               // template of one level button (with a LevelGridElementUI)
    engine::Ref<engine::SceneObject> grid; // container of the rows
    std::string gridRow;                   // template of one row
    int gridWidth = 5;
    bool isAllUnlocked = false;
    // Template of a world's heading (may be unset: no headings). Its LocalizedText gets the key
    // worldHeadingKey followed by the world's number ("levels.world2").
    std::string gridHeading;
    std::string worldHeadingKey = "levels.world";

    void OnFirstActive() override;

private:
    bool AddWorldHeading(engine::SceneObject& container, int world);
};

}  // namespace nilo
