#include "scenes/LevelGridUI.h"

#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "scenes/LevelGridElementUI.h"
#include "scenes/ProgressManager.h"
#include "scenes/SceneManagerData.h"

namespace nilo {

NILO_COMPONENT(LevelGridUI) {
    type.Field("sceneDataList", &LevelGridUI::sceneDataList)
        .Field("gridElement", &LevelGridUI::gridElement)
        .Field("grid", &LevelGridUI::grid)
        .Field("gridRow", &LevelGridUI::gridRow)
        .Field("gridWidth", &LevelGridUI::gridWidth)
        .Field("isAllUnlocked", &LevelGridUI::isAllUnlocked);
}

std::vector<LevelGridEntry> LevelGridEntries(const std::string& catalogueAsset, const ProgressManager* progress,
                                             bool isAllUnlocked, const std::string& assetRoot) {
    std::vector<LevelGridEntry> out;
    SceneManagerData catalogue;
    std::string error;
    if (!SceneManagerData::Load(assetRoot, catalogue, error, catalogueAsset)) {
        engine::Log::Error("the level grid has no scene catalogue: " + error);
        return out;
    }
    const ProgressManager::LevelParameters* last = progress ? progress->GetLastOpenedLevel() : nullptr;
    const int lastOpened = last ? last->id : -1;
    int number = 1;
    for (int i = 1; i < catalogue.Count(); ++i) {
        if (catalogue.sceneList[i].sceneType != SceneType::Level) continue;
        out.push_back({i, number++, isAllUnlocked || lastOpened >= i, progress ? progress->GetRating(i) : 0});
    }
    return out;
}

void LevelGridUI::OnFirstActive() {
    engine::Engine& e = GetEngine();
    const ProgressManager* progress =
        ProgressManager::_singleton ? ProgressManager::_singleton : e.FindComponent<ProgressManager>(true);
    engine::SceneObject* container = grid.Get();
    if (!container) return;
    engine::SceneObject* row = nullptr;
    int freePlaces = 0;
    for (const LevelGridEntry& entry : LevelGridEntries(sceneDataList, progress, isAllUnlocked, e.Assets().Root())) {
        if (freePlaces == 0) {
            row = e.InstantiateTemplate(gridRow, &container->GetTransform());
            if (!row) return;  // the store has said why
            freePlaces = gridWidth;
        }
        engine::SceneObject* button = e.InstantiateTemplate(gridElement, &row->GetTransform());
        if (!button) return;
        // Named after its caption, so input scripts can tap "3".
        button->SetName(std::to_string(entry.levelNumber));
        if (auto* element = button->GetComponent<LevelGridElementUI>())
            element->SetlevelInfo(entry.isOpen, entry.levelId, entry.levelNumber, entry.rating);
        --freePlaces;
    }
}

}  // namespace nilo
