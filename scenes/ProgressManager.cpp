/*
 * Keeps one record per level in memory and writes the whole list back after a change. OnCreate
 * claims the singleton, opens the store, then LoadLevelsData reads the saved records and adds one
 * for each catalogue level that has none. Updates and unlocks look a record up through Find and
 * end in SaveLevelsData; the getters only read memory. The order of levelsData matters, since
 * GetLastOpenedLevel picks by position, not by id.
 */
#include "scenes/ProgressManager.h"

#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/singleton.h"
#include "engine/storage/saved_game_store.h"
#include "common/GlobalParams.h"
#include "progress/LevelRecord.h"
#include "scenes/SceneManagerData.h"

namespace nilo {

NILO_COMPONENT(ProgressManager) { type.Field("scenes", &ProgressManager::scenes); }

// Defined here because the header only forward-declares SavedGameStore, and the unique_ptr member
// needs the full type to destroy it.
ProgressManager::ProgressManager() = default;
ProgressManager::~ProgressManager() { engine::ReleaseSingleton(_singleton, this); }

void ProgressManager::OnCreate() {
    if (!engine::ClaimSingleton(_singleton, this)) {
        GetEngine().Destroy(this);
        return;
    }
    GetEngine().KeepAcrossLoads(&Object());
    store_ = std::make_unique<engine::SavedGameStore>(GetEngine().DataFolder());
    LoadLevelsData();
}

void ProgressManager::OnDestroyed() { engine::ReleaseSingleton(_singleton, this); }

void ProgressManager::LoadLevelsData() {
    bool firstRun = false;
    if (auto stored = LoadLevelRecords(*store_, GlobalParams::SAVE_PARAMS_LEVELSDATA)) {
        levelsData.clear();
        for (const auto& r : *stored)
            levelsData.emplace_back(r.id, r.isOpen, r.isCompleted, r.collectablesCount, r.maxCollectablesCount,
                                    r.attempts, r.highScore);
    } else {
        // Nothing stored (or a damaged entry the store has moved aside): a first run.
        levelsData.clear();
        firstRun = true;
    }
    // Must be set before the loop below: each UpdateLevelData there saves, and SaveLevelsData does
    // nothing until this flag is true.
    hasLevelsData_ = true;
    if (scenes.empty()) return;
    SceneManagerData catalogue;
    std::string error;
    if (!SceneManagerData::Load(GetEngine().Assets().Root(), catalogue, error, scenes)) {
        engine::Log::Error("the progress store has no scene catalogue: " + error);
        return;
    }
    catalogueSize_ = catalogue.Count();
    bool firstLevel = true;
    for (int i = 0; i < catalogue.Count(); ++i) {
        if (catalogue.sceneList[i].sceneType != SceneType::Level || Find(i)) continue;
        // Only on a first run does the first level start open: with a non-level at 0 and levels at
        // 1 and 2, record 1 is opened and 2 closed. With stored records, levels new to the
        // catalogue are appended closed.
        UpdateLevelData(firstRun && firstLevel ? LevelParameters::Opened(i) : LevelParameters::Closed(i));
        firstLevel = false;
    }
}

void ProgressManager::SaveLevelsData() {
    if (!hasLevelsData_ || !store_) return;
    LevelRecords records;
    records.reserve(levelsData.size());
    for (const LevelParameters& p : levelsData)
        records.push_back({p.id, p.isOpen, p.isCompleted, p.collectablesCount, p.maxCollectablesCount, p.attempts,
                           p.highScore});
    // A refused write is logged by the store; the records in memory stay as they are.
    if (SaveLevelRecords(*store_, GlobalParams::SAVE_PARAMS_LEVELSDATA, records)) ++savesMade_;
}

void ProgressManager::UpdateLevelData(const LevelParameters& param) {
    if (LevelParameters* existing = Find(param.id)) *existing = param;
    else levelsData.push_back(param);
    SaveLevelsData();
}

// Replaces the whole record without comparing it to the old one, so the caller works out the best
// values. An id without a record is ignored and nothing is saved.
void ProgressManager::UpdateLevelBest(int id, bool isOpen, bool isCompleted, int collectablesCount,
                                      int maxCollectablesCount, int attempts, int highScore) {
    LevelParameters* p = Find(id);
    if (!p) return;
    *p = LevelParameters(id, isOpen, isCompleted, collectablesCount, maxCollectablesCount, attempts, highScore);
    SaveLevelsData();
}

void ProgressManager::UnlockLevel(int levelID) {
    // With a catalogue of 10 entries, id 9 is the last accepted; a size of -1 sets no limit. The
    // entry's type is not checked, so a scene that is no Level can get an open record too.
    if (catalogueSize_ >= 0 && levelID >= catalogueSize_) return;
    if (LevelParameters* p = Find(levelID)) p->isOpen = true;
    else levelsData.push_back(LevelParameters::Opened(levelID));
    SaveLevelsData();
}

void ProgressManager::UnlockAllLevels() {
    std::vector<int> ids;
    // Ids are copied first because UnlockLevel can append to levelsData, which must not happen
    // while a loop walks it.
    for (const LevelParameters& p : levelsData) ids.push_back(p.id);
    for (int id : ids) UnlockLevel(id);
}

bool ProgressManager::IsOpen(int id) const {
    const LevelParameters* p = Find(id);
    return p && p->isOpen;
}
int ProgressManager::GetCurrencyAmount(int id) const {
    const LevelParameters* p = Find(id);
    return p ? p->collectablesCount : 0;
}
int ProgressManager::GetAttempts(int id) const {
    const LevelParameters* p = Find(id);
    return p ? p->attempts : 0;
}
int ProgressManager::GetRating(int id) const {
    const LevelParameters* p = Find(id);
    return p ? p->highScore : 0;
}

const ProgressManager::LevelParameters* ProgressManager::GetLastOpenedLevel() const {
    const LevelParameters* last = nullptr;
    // Later open records replace earlier ones: 1 open, 2 open, 3 closed gives 2. The pointer aims
    // into levelsData, so adding a record can leave it dangling.
    for (const LevelParameters& p : levelsData)
        if (p.isOpen) last = &p;
    return last;
}

const ProgressManager::LevelParameters* ProgressManager::Find(int id) const {
    for (const LevelParameters& p : levelsData)
        if (p.id == id) return &p;
    return nullptr;
}
ProgressManager::LevelParameters* ProgressManager::Find(int id) {
    for (LevelParameters& p : levelsData)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace nilo
