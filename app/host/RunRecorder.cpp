#include "app/host/RunRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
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
    return j.dump();
}

RunRecorder::RunRecorder(engine::Engine& engine)
    : engine_(engine), sceneLoaded_(engine.sceneLoaded.Subscribe(this, &RunRecorder::OnSceneLoaded)) {}

void RunRecorder::Begin(const std::string& sceneName) {
    result_ = RunResult{};
    result_.scene = sceneName;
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

void RunRecorder::OnPlayerDie(bool) { ++result_.deaths; }
void RunRecorder::OnLevelFinish() {
    result_.outcome = "finished";
    ReadCollectables();
}
void RunRecorder::OnLevelLost() {
    result_.outcome = "lost";
    ReadCollectables();
}
void RunRecorder::OnCurrencyAdded() { ReadCollectables(); }

// Collectables count themselves in when first active, with no event of their own, so the totals are
// read from the level's counter whenever the result is wanted; the last reading stays if it is gone.
void RunRecorder::ReadCollectables() {
    if (const CollectableController* counter = collectables_.Get()) {
        result_.collected = counter->CurrencyAmount();
        result_.total = counter->TotalCurrencyAmount();
    }
}

const RunResult& RunRecorder::Result() {
    ReadCollectables();
    return result_;
}

const RunResult& RunRecorder::Finish(const engine::DriverResult& driver) {
    ReadCollectables();
    result_.frames = driver.frames;
    result_.gameSeconds = driver.gameSeconds;
    result_.wallMs = driver.wallMs;
    return result_;
}

}  // namespace nilo
