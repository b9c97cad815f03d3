#pragma once
// The progress store: for every level of the catalogue, whether it is open, whether it was finished,
// the best number of collectables, the collectables it held, the number of finishes and the stars of
// the latest finish. Kept in the saved-game entry "levelsData", rewritten at once on every change.
// One instance lives for the whole run (it sits in the first scene and survives every load).
//
// A level is known by its catalogue index, the number the scene manager reports as CurrentSceneID.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class SavedGameStore;
}

namespace nilo {

class ProgressManager : public engine::Component {
public:
    // One level's saved progress.
    struct LevelParameters {
        int id;
        bool isOpen;
        bool isCompleted;
        int collectablesCount;     // best ever gathered in a finish
        int maxCollectablesCount;  // what the level held at its latest finish
        int attempts;              // finishes (a lost run does not count)
        int highScore;             // stars of the latest finish, 0..3

        LevelParameters(int newId, bool newIsOpen, bool newIsCompleted, int newCollectablesCount,
                        int newMaxCollectablesCount, int newAttempts, int newHighScore)
            : id(newId), isOpen(newIsOpen), isCompleted(newIsCompleted), collectablesCount(newCollectablesCount),
              maxCollectablesCount(newMaxCollectablesCount), attempts(newAttempts), highScore(newHighScore) {}
        static LevelParameters Closed(int id) { return {id, false, false, 0, 0, 0, 0}; }
        static LevelParameters Opened(int id) { return {id, true, false, 0, 0, 0, 0}; }
    };

    static inline ProgressManager* _singleton = nullptr;
    // Designer-set: the scene catalogue asset the records are made from ("Scenes"); empty: none.
    std::string scenes;
    // One of the tester's switches is on (god mode, every level open): what is played now is not
    // earned, and the saver of a finish leaves the records alone.
    bool isTesterPlay = false;

    ProgressManager();
    ~ProgressManager() override;

    void UpdateLevelBest(int id, bool isOpen, bool isCompleted, int collectablesCount, int maxCollectablesCount,
                         int attempts, int highScore);
    void UnlockLevel(int levelID);
    void UnlockAllLevels();
    bool IsOpen(int id) const;
    int GetCurrencyAmount(int id) const;
    int GetAttempts(int id) const;
    int GetRating(int id) const;
    // The last open record in the order the records were added; null when none is open.
    const LevelParameters* GetLastOpenedLevel() const;

    // All records in the order their keys were first added (read only).
    const std::vector<LevelParameters>& LevelsData() const { return levelsData; }
    // Successful writes of the entry since creation.
    int SavesMade() const { return savesMade_; }

    void OnCreate() override;
    void OnDestroyed() override;

private:
    void LoadLevelsData();
    void SaveLevelsData();
    void UpdateLevelData(const LevelParameters& param);
    const LevelParameters* Find(int id) const;
    LevelParameters* Find(int id);

    std::vector<LevelParameters> levelsData;
    bool hasLevelsData_ = false;
    int catalogueSize_ = -1;  // -1: no catalogue, nothing to bound an unlock by
    int savesMade_ = 0;
    std::unique_ptr<engine::SavedGameStore> store_;
};

}  // namespace nilo
