/*
 * Brings scenes into the engine and takes them out again, either directly or through queued
 * operations. A direct load is built on the calling thread, then added at once or parked until
 * ApplyPendingLoad(). A queued operation stays in ops_ until Update() ends it, and a load not yet
 * begun is in work_ too. Loads are built by one worker thread, or in slices inside Update() under
 * Emscripten, and Deliver() hands the result over under mutex_. Queued scenes enter the engine
 * only in Update(), so its caller's thread does the activation.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "engine/core/asset_store.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"

namespace engine {

SceneLoader::SceneLoader(Engine& engine) : engine_(engine) {}

SceneLoader::~SceneLoader() { CancelAll(); }

// The worker finishes a build it has begun, and join() waits for that. Only then are the lists
// cleared and stop_ lowered, so a later LoadSceneAsync() can start a fresh thread. Operations
// dropped here don't pass through Complete(): done_ stays as it was and completed is not raised.
void SceneLoader::CancelAll() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        work_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
    }
#ifdef __EMSCRIPTEN__
    preparingBuild_.reset();
    preparing_.reset();
#endif
    ops_.clear();
    pendingScene_.reset();
}

std::unique_ptr<Scene> SceneLoader::Build(const std::string& name, std::string& error,
                                         const std::function<void(float)>& progress) {
    return Checked(LoadSceneFile(engine_.Assets(), name, error, progress), error);
}

// A null scene passes through with its error untouched. A scene that check_ rejects is destroyed
// here, and the caller sees the same result as for a failed build.
std::unique_ptr<Scene> SceneLoader::Checked(std::unique_ptr<Scene> scene, std::string& error) {
    if (scene && check_) {
        if (std::optional<std::string> problem = check_(*scene)) {
            error = scene->Path() + ": " + *problem;
            return nullptr;
        }
    }
    return scene;
}

bool SceneLoader::LoadScene(const std::string& name, LoadMode mode, std::string* error) {
    std::string err;
    auto scene = Build(name, err);
    if (!scene) {
        // A caller that takes the message reports it; otherwise it goes to the log.
        if (error) *error = err;
        else Log::Error(err);
        return false;
    }
    // A second load before ApplyPendingLoad() replaces the first; a failed one returns above and
    // leaves the earlier scene pending.
    pendingScene_ = std::move(scene);
    pendingMode_ = mode;
    return true;
}

Scene* SceneLoader::LoadSceneNow(const std::string& name, LoadMode mode, std::string* error) {
    std::string err;
    auto scene = Build(name, err);
    if (!scene) {
        if (error) *error = err;
        else Log::Error(err);
        return nullptr;
    }
    return &engine_.AddLoadedScene(std::move(scene), mode);
}

void SceneLoader::ApplyPendingLoad() {
    if (!pendingScene_) return;
    // Emptied before the engine is called, so a LoadScene() made during the call stays pending for
    // the next apply.
    auto scene = std::move(pendingScene_);
    engine_.AddLoadedScene(std::move(scene), pendingMode_);
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->mode_ = mode;
    op->order_ = nextOrder_++;
    ops_.push_back(op);
    {
        std::lock_guard lock(mutex_);
        work_.push_back(op);
#ifndef __EMSCRIPTEN__
        // The thread starts with the first load and then serves later ones, sleeping while work_
        // is empty.
        if (!thread_.joinable()) thread_ = std::thread([this] { Worker(); });
#endif
    }
    wake_.notify_one();
    return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->unload_ = true;
    op->order_ = nextOrder_++;
    // An unload has nothing to build, so it counts as prepared from the start and only waits its
    // turn in ops_.
    op->prepared_ = true;
    op->progress_ = 0.9f;
    ops_.push_back(op);
    return op;
}

// A load still queued is marked prepared at once; one being built runs to its end. Either way
// Update() drops the scene and completes the operation.
void SceneLoader::Discard(AsyncOperation& op) {
    if (op.done_ || op.unload_) return;
    op.discarded_ = true;
    std::lock_guard lock(mutex_);
    // Not begun: nothing to prepare.
    auto queued = std::find_if(work_.begin(), work_.end(), [&](auto& w) { return w.get() == &op; });
    if (queued != work_.end()) {
        work_.erase(queued);
        op.progress_ = 0.9f;
        op.prepared_ = true;
    }
}

// The caller holds mutex_ and has made sure work_ is not empty, since the result of max_element is
// dereferenced. With priorities 0, 5, 5 and orders 1, 2, 3, the load with order 2 is taken.
std::shared_ptr<AsyncOperation> SceneLoader::TakeNextWork() {
    // Higher priority first among the waiting ones, then request order.
    auto best = std::max_element(work_.begin(), work_.end(), [](auto& a, auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order_ > b->order_;
    });
    std::shared_ptr<AsyncOperation> op = *best;
    work_.erase(best);
    return op;
}

void SceneLoader::Prepare(AsyncOperation& op) {
    std::string err;
    auto scene = Build(op.sceneName_, err, [&](float p) { op.progress_ = std::min(0.9f, p); });
    Deliver(op, std::move(scene), err);
}

// prepared_ is set last because Update() tests it without the lock and then reads error_ and
// scene_.
void SceneLoader::Deliver(AsyncOperation& op, std::unique_ptr<Scene> scene, const std::string& err) {
    {
        std::lock_guard lock(mutex_);
        op.scene_ = std::move(scene);
        op.error_ = err;
        op.progress_ = 0.9f;
        op.prepared_ = true;
    }
    preparedSignal_.notify_all();
}

void SceneLoader::Worker() {
    while (true) {
        std::shared_ptr<AsyncOperation> op;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !work_.empty(); });
            if (stop_) return;
            op = TakeNextWork();
        }
        // Built outside the lock, so new requests can be queued meanwhile.
        Prepare(*op);
    }
}

#ifdef __EMSCRIPTEN__
// With all false this makes at most one Step() call, and an unfinished build stays in preparing_
// and preparingBuild_ for the next frame. With all true it goes on to the next load until work_ is
// empty.
void SceneLoader::PrepareOnThisThread(bool all) {
    // A share of each frame, so the loading scene keeps moving while a level is made.
    constexpr auto kShare = std::chrono::milliseconds(6);
    do {
        if (!preparing_) {
            {
                std::lock_guard lock(mutex_);
                if (work_.empty()) return;
                preparing_ = TakeNextWork();
            }
            AsyncOperation* op = preparing_.get();
            preparingBuild_ = std::make_unique<SceneFileBuild>(
                engine_.Assets(), op->sceneName_, [op](float p) { op->progress_ = std::min(0.9f, p); });
        }
        if (!preparingBuild_->Step(all ? std::chrono::steady_clock::duration::max() : kShare)) return;
        std::string err = preparingBuild_->Error();
        std::unique_ptr<Scene> scene = Checked(preparingBuild_->TakeScene(), err);
        Deliver(*preparing_, std::move(scene), err);
        preparing_.reset();
        preparingBuild_.reset();
    } while (all);
}
#endif

void SceneLoader::Update() {
    if (ops_.empty()) return;
#ifdef __EMSCRIPTEN__
    // No other thread could set prepared_, so the loads are made here before the wait below.
    if (waitsForLoads_) PrepareOnThisThread(true);
#endif
    if (waitsForLoads_) {
        std::unique_lock lock(mutex_);
        preparedSignal_.wait(lock, [this] {
            return std::all_of(ops_.begin(), ops_.end(), [](const auto& op) { return op->prepared_.load(); });
        });
    }
    // Discarded loads are out of the activation order: once prepared they end, wherever they stand.
    for (size_t i = 0; i < ops_.size();) {
        // This copy keeps the operation alive after the erase, for Complete(). The index stays put
        // then, as the next operation moves into its place.
        std::shared_ptr<AsyncOperation> op = ops_[i];
        if (!op->discarded_ || !op->prepared_) {
            ++i;
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            op->scene_.reset();
        }
        ops_.erase(ops_.begin() + static_cast<std::ptrdiff_t>(i));
        Complete(*op);
    }
    // Activation goes by priority, then request order; a held operation holds back those after it.
    std::stable_sort(ops_.begin(), ops_.end(), [](auto& a, auto& b) {
        return a->priority != b->priority ? a->priority > b->priority : a->order_ < b->order_;
    });
    size_t i = 0;
    while (i < ops_.size()) {
        std::shared_ptr<AsyncOperation> op = ops_[i];
        if (op->discarded_) {  // still preparing; it holds back nothing
            ++i;
            continue;
        }
        // An unprepared load also holds back the unloads behind it.
        if (!op->prepared_) break;
        if (op->unload_) {
            // Unloading a scene that isn't found still completes.
            if (Scene* s = engine_.FindScene(op->sceneName_)) engine_.UnloadSceneNow(*s);
        } else if (!op->error_.empty() || !op->scene_) {
            // A failed load is logged and completes like the others, even with
            // allowSceneActivation off.
            Log::Error(op->error_.empty() ? "background load of '" + op->sceneName_ + "' failed" : op->error_);
        } else {
            if (!op->allowSceneActivation) break;
            std::unique_ptr<Scene> scene;
            {
                std::lock_guard lock(mutex_);
                scene = std::move(op->scene_);
            }
            engine_.AddLoadedScene(std::move(scene), op->mode_);
        }
        ops_.erase(ops_.begin() + static_cast<std::ptrdiff_t>(i));
        Complete(*op);
    }
#ifdef __EMSCRIPTEN__
    // Without threads, the waiting loads are prepared after this frame's activations, a share a
    // frame: what the game asked for is ready, or held, a few frames on, as with a worker.
    PrepareOnThisThread(false);
#endif
}

// done_ is set before completed is raised, so handlers see a finished operation.
void SceneLoader::Complete(AsyncOperation& op) {
    op.progress_ = 1.0f;
    op.done_ = true;
    op.completed.Raise(op);
}

}  // namespace engine
