/*
 * Turns the scene catalogue and the saved progress into rows of level buttons. LevelGridEntries
 * walks the catalogue and decides each level's number, open state and rating; OnFirstActive then
 * instantiates rows and buttons in that order, with world headings when a template is set. A row
 * is centred only once it has received its last button, because its padding depends on how many it
 * holds.
 */
#include "scenes/LevelGridUI.h"

#include <algorithm>

#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/localization/localized_text.h"
#include "common/GlobalParams.h"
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
        .Field("isAllUnlocked", &LevelGridUI::isAllUnlocked)
        .Field("gridHeading", &LevelGridUI::gridHeading)
        .Field("worldHeadingKey", &LevelGridUI::worldHeadingKey);
}

// Works without a progress store: lastOpened stays -1, so nothing is open unless isAllUnlocked is
// set, and ratings are 0. A catalogue that fails to load is logged and gives an empty list, so the
// callers build no buttons.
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
        const bool isTutorial = catalogue.sceneList[i].scene.SceneName() == GlobalParams::SCENE_TUTORIAL;
        // Open is decided by index, not by the record's own flag: with lastOpened 4, ids 1 to 4
        // are open and 5 is closed. The number advances only on numbered levels: a tutorial at
        // index 1 followed by levels at 2 and 3 gives numbers 0, 1, 2.
        out.push_back({i, isTutorial ? 0 : number++, isAllUnlocked || lastOpened >= i, progress ? progress->GetRating(i) : 0,
                       catalogue.sceneList[i].world, i == lastOpened});
    }
    return out;
}

namespace {

// A row lays its buttons from the left; the padding that puts them in its middle, so a world of
// eight levels stands centred on the plate as a world of ten does.
void CentreRow(engine::SceneObject& row) {
    auto* layout = row.GetComponent<engine::HorizontalLayout>();
    const auto* rect = row.GetComponent<engine::UIRect>();
    if (!layout || !rect) return;
    float used = 0;
    int count = 0;
    for (const engine::Transform* child : row.GetTransform().Children()) {
        const auto* button = child->Object().GetComponent<engine::UIRect>();
        if (!button || !child->Object().ActiveSelf()) continue;
        used += button->sizeDelta.x;
        ++count;
    }
    if (count == 0) return;
    used += layout->spacing * static_cast<float>(count - 1);
    // Half of the leftover width goes to the left: a row 1000 wide with three buttons of 100 and
    // spacing 20 uses 340, so the padding is 330. Buttons wider than the row give 0 instead of a
    // negative padding.
    layout->paddingLeft = std::max(0.0f, (rect->sizeDelta.x - used) / 2);
    layout->paddingRight = 0;
}

}  // namespace

void LevelGridUI::OnFirstActive() {
    engine::Engine& e = GetEngine();
    const ProgressManager* progress =
        ProgressManager::_singleton ? ProgressManager::_singleton : e.FindComponent<ProgressManager>(true);
    engine::SceneObject* container = grid.Get();
    if (!container) return;
    engine::SceneObject* row = nullptr;
    int freePlaces = 0;
    int world = 0;
    for (const LevelGridEntry& entry : LevelGridEntries(sceneDataList, progress, isAllUnlocked, e.Assets().Root())) {
        // world starts at 0, so leading levels outside the worlds get no heading; without a
        // template, worlds are ignored and levels run on in the same rows.
        if (!gridHeading.empty() && entry.world != world) {
            world = entry.world;
            if (world > 0 && !AddWorldHeading(*container, world)) return;
            freePlaces = 0;  // a world starts on a row of its own
        }
        if (freePlaces == 0) {
            // The previous row is complete here, either full or cut short by a new world: eight
            // levels at width 5 make rows of 5 and 3.
            if (row) CentreRow(*row);
            row = e.InstantiateTemplate(gridRow, &container->GetTransform());
            if (!row) return;  // the store has said why
            freePlaces = gridWidth;
        }
        engine::SceneObject* button = e.InstantiateTemplate(gridElement, &row->GetTransform());
        if (!button) return;
        // Named after its caption, so input scripts can tap "3" (or "Tutorial").
        button->SetName(entry.levelNumber > 0 ? std::to_string(entry.levelNumber) : GlobalParams::SCENE_TUTORIAL);
        if (auto* element = button->GetComponent<LevelGridElementUI>())
            element->SetlevelInfo(entry.isOpen, entry.levelId, entry.levelNumber, entry.rating);
        // At most one button is marked, and none is when the last opened record is not a Level
        // entry.
        if (auto* ui = button->GetComponent<engine::UIButton>()) ui->startsFocus = entry.isLastOpened;
        --freePlaces;
    }
    if (row) CentreRow(*row);
}

bool LevelGridUI::AddWorldHeading(engine::SceneObject& container, int world) {
    engine::SceneObject* heading = GetEngine().InstantiateTemplate(gridHeading, &container.GetTransform());
    if (!heading) return false;  // the store has said why
    heading->SetName("World " + std::to_string(world));
    if (auto* text = heading->GetComponentInChildren<engine::LocalizedText>()) {
        text->key = worldHeadingKey + std::to_string(world);
        text->Refresh();
    }
    return true;
}

}  // namespace nilo
