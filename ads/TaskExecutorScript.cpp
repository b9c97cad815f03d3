/*
 * Carries tasks from other threads to the main thread, which runs them from OnFrame. The queue is
 * an object apart from its executor: OnCreate publishes a share of it in liveQueue_, and
 * OnDestroyed withdraws that share, then closes and empties the queue. One lock guards the
 * published pointer, another the queue's contents.
 */
#include "ads/TaskExecutorScript.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(TaskExecutorScript) {}

TaskExecutorScript::TaskExecutorScript() : queue_(std::make_shared<Queue>()) {}

// After an earlier OnDestroyed this second pass changes nothing; without one it closes the queue.
TaskExecutorScript::~TaskExecutorScript() { OnDestroyed(); }

void TaskExecutorScript::OnCreate() {
    TaskExecutorScript* live = singleton.load();
    // An executor already due for destruction does not count as live, so its successor can take
    // over before it is gone.
    if (live && live != this && !live->IsDestroyPending()) {
        GetEngine().Destroy(this);
        return;
    }
    singleton = this;
    std::lock_guard<std::mutex> lock(liveLock_);
    liveQueue_ = queue_;
}

void TaskExecutorScript::OnDestroyed() {
    TaskExecutorScript* self = this;
    // Fails when a successor has already taken the place, which leaves the successor's pointer and
    // queue published.
    if (singleton.compare_exchange_strong(self, nullptr)) {
        std::lock_guard<std::mutex> lock(liveLock_);
        if (liveQueue_ == queue_) liveQueue_.reset();
    }
    // A thread that took the queue before this may still hand it a task: it is dropped.
    std::lock_guard<std::recursive_mutex> lock(queue_->_queueLock);
    queue_->closed = true;
    queue_->TaskQueue.clear();
}

bool TaskExecutorScript::Queue::Push(Task task) {
    std::lock_guard<std::recursive_mutex> lock(_queueLock);
    // With 100 tasks waiting, the next is refused.
    if (closed || TaskQueue.size() >= kMaxWaitingTasks) return false;
    TaskQueue.push_back(std::move(task));
    return true;
}

bool TaskExecutorScript::ScheduleTask(Task newTask) { return queue_->Push(std::move(newTask)); }

bool TaskExecutorScript::ScheduleOnMainThread(Task newTask) {
    std::shared_ptr<Queue> queue;
    {
        // Held for the copy only. A task run by OnFrame already holds the queue's lock when it
        // comes here, so calling Push under this lock would take the two in the opposite order and
        // could deadlock.
        std::lock_guard<std::mutex> lock(liveLock_);
        queue = liveQueue_;
    }
    return queue && queue->Push(std::move(newTask));
}

size_t TaskExecutorScript::WaitingTasks() {
    std::lock_guard<std::recursive_mutex> lock(queue_->_queueLock);
    return queue_->TaskQueue.size();
}

void TaskExecutorScript::OnFrame() {
    std::lock_guard<std::recursive_mutex> lock(queue_->_queueLock);
    std::deque<Task>& tasks = queue_->TaskQueue;
    if (tasks.empty()) return;
    // Taken out before it runs, so a task that throws is not tried again next frame.
    Task task = std::move(tasks.front());
    tasks.pop_front();
    // A failing task must not take the frame (or the lock) with it.
    try {
        if (task) task();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("TaskExecutorScript: a task failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("TaskExecutorScript: a task failed");
    }
}

}  // namespace nilo
