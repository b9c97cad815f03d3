#pragma once
// The one place where another thread meets the game: a callback from the ad network's own thread does
// not touch the game but schedules a task here, and the queue runs it on the main thread, at most one
// task a frame. The queue holds at most 100 waiting tasks; more are dropped.
//
// The lock is recursive because a task runs while the main thread holds it and may schedule another
// task; that one waits for a later frame. A scheduling thread that holds the lock only appends, so no
// task ever runs while another thread holds it.
//
// Another thread never holds the executor itself: ScheduleOnMainThread takes a share of the live
// executor's queue, so an executor that goes away meanwhile leaves the thread a closed queue that
// drops the task, not freed memory.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/component.h"

namespace nilo {

using Task = std::function<void()>;

class TaskExecutorScript : public engine::Component {
public:
    static constexpr size_t kMaxWaitingTasks = 100;

    // Written on the main thread at creation and destruction. Main thread only: other threads use
    // ScheduleOnMainThread.
    static inline std::atomic<TaskExecutorScript*> singleton = nullptr;

    TaskExecutorScript();
    ~TaskExecutorScript() override;

    // Callable from any thread that knows this executor is alive. False when the task was dropped
    // (the queue is full, or its executor has gone).
    bool ScheduleTask(Task newTask);
    // Callable from any thread: hands the task to the live executor's queue. False when there is
    // no executor or the task was dropped.
    static bool ScheduleOnMainThread(Task newTask);
    size_t WaitingTasks();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // The queue and its lock, shared with the threads scheduling into it.
    struct Queue {
        std::deque<Task> TaskQueue;
        std::recursive_mutex _queueLock;
        bool closed = false;  // its executor has gone: nothing is taken any more
        bool Push(Task task);
    };

    std::shared_ptr<Queue> queue_;

    // The live executor's queue, for other threads; guarded by liveLock_.
    static inline std::mutex liveLock_;
    static inline std::shared_ptr<Queue> liveQueue_;
};

}  // namespace nilo
