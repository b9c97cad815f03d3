/*
 * Fills one container with a button per entry that LevelGridEntries returns, without adding rows
 * or headings. The walk over the catalogue and the open, number and rating decisions are shared
 * with LevelGridUI; here each entry becomes an instance of gridElement, gets a name and is dressed
 * through SetlevelInfo.
 */
#include "scenes/LevelGridLayoutUI.h"

#include "engine/core/engine.h"
#include "engine/core/asset_store.h"
#include "engine/core/reflection.h"
#include "common/ZorimDebug.h"
#include "scenes/LevelGridElementUI.h"
#include "scenes/LevelGridUI.h"
#include "scenes/ProgressManager.h"

namespace nilo {

NILO_COMPONENT(LevelGridLayoutUI) {
    type.Field("sceneDataList", &LevelGridLayoutUI::sceneDataList)
        .Field("gridElement", &LevelGridLayoutUI::gridElement)
        .Field("grid", &LevelGridLayoutUI::grid)
        .Field("isAllUnlocked", &LevelGridLayoutUI::isAllUnlocked);
}

void LevelGridLayoutUI::OnFirstActive() {
    engine::Engine& e = GetEngine();
    // progress may still be null after the search; the entries then come out with rating 0 and
    // closed, unless isAllUnlocked is set.
    const ProgressManager* progress =
        ProgressManager::_singleton ? ProgressManager::_singleton : e.FindComponent<ProgressManager>(true);
    engine::SceneObject* container = grid.Get();
    if (!container) return;
    ZorimDebug::Debug("LevelGridLayoutUI started");
    for (const LevelGridEntry& entry : LevelGridEntries(sceneDataList, progress, isAllUnlocked, e.Assets().Root())) {
        engine::SceneObject* button = e.InstantiateTemplate(gridElement, &container->GetTransform());
        if (!button) return;
        button->SetName(std::to_string(entry.levelNumber));
        if (auto* element = button->GetComponent<LevelGridElementUI>())
            element->SetlevelInfo(entry.isOpen, entry.levelId, entry.levelNumber, entry.rating);
        ZorimDebug::Debug("Level added");
    }
}

}  // namespace nilo
