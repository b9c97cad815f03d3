#pragma once
// Scene loading: synchronous loads (applied at the end of the frame, so no caller is torn down under
// its own feet), background loads prepared on a worker thread (between frames in a browser) with
// progress, held activation and priority, and unloads. Completion is always reported on the main
// thread (frame step 6).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"

namespace engine {

class SceneFileBuild;

class AsyncOperation {
public:
    // 0 .. 0.9 while preparing; 0.9 once ready (and held); 1 when done.
    float Progress() const { return progress_.load(); }
    bool IsDone() const { return done_; }
    bool allowSceneActivation = true;
    int priority = 0;  // higher activates first
    const std::string& SceneName() const { return sceneName_; }
    const std::string& Error() const { return error_; }  // set when the load failed
    bool IsUnload() const { return unload_; }
    bool IsDiscarded() const { return discarded_; }
    Event<AsyncOperation&> completed;

private:
    friend class SceneLoader;
    std::string sceneName_;
    LoadMode mode_ = LoadMode::Additive;
    std::atomic<float> progress_{0};
    std::atomic<bool> prepared_{false};
    bool done_ = false;
    bool unload_ = false;
    bool discarded_ = false;
    std::string error_;
    std::unique_ptr<Scene> scene_;
    uint64_t order_ = 0;
};

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);
    ~SceneLoader();

    // Builds the scene now; false (with the message logged and in *error) leaves everything as it is.
    // On success the loaded scenes are replaced (or added to) at the end of the current frame.
    bool LoadScene(const std::string& name, LoadMode mode = LoadMode::Single, std::string* error = nullptr);
    // Same, applied at once (start-up, tests; never from inside a component callback).
    Scene* LoadSceneNow(const std::string& name, LoadMode mode = LoadMode::Single, std::string* error = nullptr);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // A background load nobody wants any more: it is never activated and holds back no other load.
    // Once prepared (at once if its preparation has not begun) it completes like any other, so its
    // completion handlers run, but no scene appears.
    void Discard(AsyncOperation& op);

    // Frame step 6.
    void Update();
    // On a virtual clock (headless runs) frames take no real time, so how far a background load
    // has come would depend on the machine's speed. Waiting makes each load ready at the first
    // Update after its request, and the same input gives the same run everywhere.
    void SetWaitsForLoads(bool on) { waitsForLoads_ = on; }
    // End of frame: a pending synchronous load replaces the scenes.
    void ApplyPendingLoad();
    void CancelAll();
    size_t PendingOperations() const { return ops_.size(); }

    // A check every built scene passes before it goes live: the reason it cannot be used, or
    // nullopt. The game refuses this way a level it could not play. It may run on a loading thread
    // and must only read the scene it is given.
    using SceneCheck = std::function<std::optional<std::string>(const Scene&)>;
    void SetSceneCheck(SceneCheck check) { check_ = std::move(check); }

private:
    std::unique_ptr<Scene> Build(const std::string& name, std::string& error,
                                 const std::function<void(float)>& progress = {});
    // The scene check applied to a built scene: null, with the reason in `error`, if it fails.
    std::unique_ptr<Scene> Checked(std::unique_ptr<Scene> scene, std::string& error);
    // Caller holds mutex_; work_ is not empty.
    std::shared_ptr<AsyncOperation> TakeNextWork();
    void Prepare(AsyncOperation& op);
    // A prepared operation's scene (or error) handed to the main thread.
    void Deliver(AsyncOperation& op, std::unique_ptr<Scene> scene, const std::string& err);
    void Worker();
#ifdef __EMSCRIPTEN__
    // The web build has no threads: loads are prepared on the main thread between frames, a share
    // of a frame at a time, the waiting one first by priority (all of them when waitsForLoads_).
    void PrepareOnThisThread(bool all);
    std::shared_ptr<AsyncOperation> preparing_;
    std::unique_ptr<SceneFileBuild> preparingBuild_;
#endif
    void Complete(AsyncOperation& op);

    Engine& engine_;
    SceneCheck check_;
    std::vector<std::shared_ptr<AsyncOperation>> ops_;  // main thread
    std::unique_ptr<Scene> pendingScene_;
    LoadMode pendingMode_ = LoadMode::Single;
    uint64_t nextOrder_ = 1;
    bool waitsForLoads_ = false;

    std::mutex mutex_;
    std::condition_variable preparedSignal_;  // a worker finished an operation
    std::condition_variable wake_;
    std::deque<std::shared_ptr<AsyncOperation>> work_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
