#pragma once
// What a run has come to, recorded from the level's own events: the deaths, the pick-ups against the
// level's collectables, the outcome and the stars of a finish. Headless runs end
// with its result line; the headless driver stops once it is decided.
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Engine;
class Scene;
enum class LoadMode;
struct DriverResult;
}  // namespace engine

namespace nilo {

class CollectableController;
class LevelManager;
class RatingUI;

struct RunResult {
    std::string scene;
    std::string outcome = "running";  // "finished", "lost" or "running"
    int stars = 0;
    int deaths = 0;
    int collected = 0;
    int total = 0;
    double gameSeconds = 0;
    long long frames = 0;
    long long wallMs = 0;
    // A whole-game run only (-1 otherwise): levels finished and the stars of all those finishes.
    int levelsFinished = -1;
    int starsTotal = -1;

    bool Decided() const { return outcome != "running"; }
    // One JSON object on one line. Scripts and benchmarks read these keys: keep them stable.
    std::string ToJsonLine() const;
};

class RunRecorder {
public:
    // Listens for scene loads of this engine from now on.
    explicit RunRecorder(engine::Engine& engine);
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // A new run, starting in the named scene: everything counts from zero again. A whole-game run
    // also counts the levels finished and their stars.
    void Begin(const std::string& sceneName, bool wholeGame = false);
    // A whole-game run that has come to the final scene.
    void ReachedTheEnd(const std::string& finalScene);
    bool Decided() const { return result_.outcome != "running"; }
    // The run so far, with the collectables as the level counts them now and the scene active now.
    const RunResult& Result();
    // The run as it ended, with the driver's frames and times.
    const RunResult& Finish(const engine::DriverResult& driver);

    // The stars of a finish, as the win panel's rating counts them at the finish.
    void RecordStars(int stars);

private:
    void OnSceneLoaded(engine::Scene& scene, engine::LoadMode mode);
    void OnPlayerDie(bool isObstacle);
    void OnLevelFinish();
    void OnLevelLost();
    void OnCurrencyAdded();
    void ReadCollectables();
    void ReadScene();

    engine::Engine& engine_;
    RunResult result_;
    engine::Ref<LevelManager> level_;
    engine::Ref<CollectableController> collectables_;
    engine::Ref<RatingUI> rating_;
    engine::Subscription sceneLoaded_;
    engine::Subscription playerDie_;
    engine::Subscription levelFinish_;
    engine::Subscription levelLost_;
    engine::Subscription currencyAdded_;
    engine::Subscription starsEarned_;
};

}  // namespace nilo
