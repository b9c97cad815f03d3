#pragma once
// The one place where another thread meets the game: a callback from the ad network's own thread does
// not touch the game but schedules a task here, and the queue runs it on the main thread, at most one
// task a frame. The queue holds at most 100 waiting tasks; more are dropped.
//
// The lock is recursive because a task runs while the main thread holds it and may schedule another
// task; that one waits for a later frame. A scheduling thread that holds the lock only appends, so no
// task ever runs while another thread holds it.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/component.h"

namespace nilo {

using Task = std::function<void()>;

class TaskExecutorScript : public engine::Component {
public:
    static constexpr size_t kMaxWaitingTasks = 100;

    // Written on the main thread at creation and destruction; read from any thread.
    static inline std::atomic<TaskExecutorScript*> singleton = nullptr;

    ~TaskExecutorScript() override;

    // Callable from any thread. False when the task was dropped (the queue is full).
    bool ScheduleTask(Task newTask);
    size_t WaitingTasks();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    std::deque<Task> TaskQueue;
    std::recursive_mutex _queueLock;
};

}  // namespace nilo
