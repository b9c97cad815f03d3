/*
 * Passes work between threads through one locked queue: ScheduleTask appends at the back, OnFrame
 * takes from the front, so tasks run in the order they came. A second instance destroys itself
 * unless the current one is already due for destruction, in which case it takes over the slot.
 */
#include "ads/TaskExecutorScript.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(TaskExecutorScript) {}

TaskExecutorScript::~TaskExecutorScript() { OnDestroyed(); }

void TaskExecutorScript::OnCreate() {
    TaskExecutorScript* live = singleton.load();
    if (live && live != this && !live->IsDestroyPending()) {
        GetEngine().Destroy(this);
        return;
    }
    singleton = this;
}

void TaskExecutorScript::OnDestroyed() {
    // compare_exchange_strong overwrites its first argument on a mismatch, hence the local copy.
    // Another instance's slot stays untouched, and a second call from the destructor does no harm.
    TaskExecutorScript* self = this;
    singleton.compare_exchange_strong(self, nullptr);
}

bool TaskExecutorScript::ScheduleTask(Task newTask) {
    std::lock_guard<std::recursive_mutex> lock(_queueLock);
    if (TaskQueue.size() >= kMaxWaitingTasks) return false;
    TaskQueue.push_back(std::move(newTask));
    return true;
}

size_t TaskExecutorScript::WaitingTasks() {
    std::lock_guard<std::recursive_mutex> lock(_queueLock);
    return TaskQueue.size();
}

void TaskExecutorScript::OnFrame() {
    std::lock_guard<std::recursive_mutex> lock(_queueLock);
    if (TaskQueue.empty()) return;
    // Removed before it runs, so a task that throws is not tried again.
    Task task = std::move(TaskQueue.front());
    TaskQueue.pop_front();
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
