#include "app/host/RunRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/runtime/drivers.h"
#include "level/LevelManager.h"
#include "progress/CollectableController.h"
#include "ui/RatingUI.h"

namespace nilo {

std::string RunResult::ToJsonLine() const {
    nlohmann::ordered_json j;
    j["scene"] = scene;
    j["outcome"] = outcome;
    j["stars"] = stars;
    j["deaths"] = deaths;
    j["collected"] = collected;
    j["total"] = total;
    j["game_seconds"] = static_cast<double>(static_cast<long long>(gameSeconds * 1000 + 0.5)) / 1000.0;
    j["frames"] = frames;
    j["wall_ms"] = wallMs;
    if (levelsFinished >= 0) j["levels_finished"] = levelsFinished;
    if (starsTotal >= 0) j["stars_total"] = starsTotal;
    return j.dump();
}

RunRecorder::RunRecorder(engine::Engine& engine)
    : engine_(engine), sceneLoaded_(engine.sceneLoaded.Subscribe(this, &RunRecorder::OnSceneLoaded)) {}

void RunRecorder::Begin(const std::string& sceneName, bool wholeGame) {
    result_ = RunResult{};
    result_.scene = sceneName;
    if (wholeGame) result_.levelsFinished = result_.starsTotal = 0;
}

void RunRecorder::ReachedTheEnd(const std::string& finalScene) {
    result_.scene = finalScene;
    result_.outcome = "finished";
}

void RunRecorder::OnSceneLoaded(engine::Scene&, engine::LoadMode) {
    // A level's manager and counter claim their slots at creation, so they are known by now.
    LevelManager* level = LevelManager::Find(engine_);
    if (level && level != level_.Get()) {
        level_ = level;
        playerDie_ = level->OnPlayerDie.Subscribe(this, &RunRecorder::OnPlayerDie);
        levelFinish_ = level->OnLevelFinish.Subscribe(this, &RunRecorder::OnLevelFinish);
        levelLost_ = level->OnLevelLost.Subscribe(this, &RunRecorder::OnLevelLost);
    }
    CollectableController* counter = CollectableController::singleton;
    if (counter && counter != collectables_.Get()) {
        collectables_ = counter;
        currencyAdded_ = counter->OnCurrencyAdded.Subscribe(this, &RunRecorder::OnCurrencyAdded);
    }
    // The rating sits on the win panel, hidden until the finish.
    RatingUI* rating = engine_.FindComponent<RatingUI>(true);
    if (rating && rating != rating_.Get()) {
        rating_ = rating;
        starsEarned_ = rating->OnStarsEarned.Subscribe(this, &RunRecorder::RecordStars);
    }
    ReadCollectables();
}

void RunRecorder::OnPlayerDie(bool) {
    ++result_.deaths;
}
void RunRecorder::OnLevelFinish() {
    ReadCollectables();
    if (result_.levelsFinished >= 0) {
        // The whole game goes on: the run is decided by the final scene, not by one level.
        ++result_.levelsFinished;
        return;
    }
    result_.outcome = "finished";
}

void RunRecorder::RecordStars(int stars) {
    result_.stars = stars;
    if (result_.starsTotal >= 0) result_.starsTotal += stars;
}
void RunRecorder::OnLevelLost() {
    if (result_.levelsFinished >= 0) return;  // a whole-game run plays the level again
    result_.outcome = "lost";
    ReadCollectables();
}
void RunRecorder::OnCurrencyAdded() {
    ReadCollectables();
}

// Collectables count themselves in when first active, with no event of their own, so the totals are
// read from the level's counter whenever the result is wanted; the last reading stays if it is gone.
void RunRecorder::ReadCollectables() {
    if (const CollectableController* counter = collectables_.Get()) {
        result_.collected = counter->CurrencyAmount();
        result_.total = counter->TotalCurrencyAmount();
    }
}

// A run is where it is now, however it got there: the first scene goes on to a level, a level's
// panels to the menus, the whole game at last to the final scene.
void RunRecorder::ReadScene() {
    if (const engine::Scene* active = engine_.ActiveScene()) result_.scene = active->Name();
}

const RunResult& RunRecorder::Result() {
    ReadCollectables();
    ReadScene();
    return result_;
}

const RunResult& RunRecorder::Finish(const engine::DriverResult& driver) {
    ReadCollectables();
    ReadScene();
    result_.frames = driver.frames;
    result_.gameSeconds = driver.gameSeconds;
    result_.wallMs = driver.wallMs;
    return result_;
}

}  // namespace nilo
