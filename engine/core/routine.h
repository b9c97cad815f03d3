#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() { while (true) { co_await WaitSeconds(0.5f); Toggle(); } }
//   RoutineHandle h = StartRoutine(Blink());
//
// A started routine runs at once up to its first wait; afterwards it resumes only at the frame moments
// of the loop (after a physics step, or in the routine pass of a frame), never inside another
// callback. Stopping it, or destroying its component, ends it without resuming.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

struct Clock;
class RoutineScheduler;

enum class WaitKind : uint8_t { None, NextFrame, NextPhysicsStep, ScaledSeconds, RealSeconds, Done };

struct RoutineRecord {
    uint64_t id = 0;
    const void* owner = nullptr;
    std::shared_ptr<LifeFlag> ownerLife;
    std::coroutine_handle<> handle;
    std::function<void()> call;  // set for delayed calls instead of a coroutine
    WaitKind kind = WaitKind::None;
    double wake = 0;
    uint64_t serial = 0;  // pass in which the wait was registered
    bool running = false;
    bool stopped = false;
    RoutineScheduler* scheduler = nullptr;
};

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    // Hands the coroutine over to a scheduler.
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Waits. Each is a small awaitable; they only make sense inside a Routine.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct WaitSeconds : WaitBase {  // scaled game time; stops at time scale 0
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
struct WaitRealSeconds : WaitBase {  // real time, whatever the time scale
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
struct NextFrame : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
struct NextPhysicsStep : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, const void* owner, std::shared_ptr<LifeFlag> ownerLife);
    // Delayed calls: once, on the first routine pass at or after the given time.
    RoutineHandle CallAfterScaled(float seconds, std::function<void()> fn, const void* owner,
                                  std::shared_ptr<LifeFlag> ownerLife);
    RoutineHandle CallAfterReal(float seconds, std::function<void()> fn, const void* owner,
                                std::shared_ptr<LifeFlag> ownerLife);

    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    // Delayed calls only (routines stay), like cancelling invokes.
    void CancelCalls(const void* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t CountFor(const void* owner) const;
    bool HasPendingCalls(const void* owner) const;

    // Frame moments.
    void ResumeAfterPhysicsStep();
    void ResumeFramePass();  // next-frame, scaled and real waits in start order, then delayed calls
    void Compact();          // drops finished records; call once per frame

    // Used by the waits.
    void Suspend(RoutineRecord* record, WaitKind kind, double wake);
    const Clock& GetClock() const { return clock_; }

private:
    RoutineRecord* NewRecord(const void* owner, std::shared_ptr<LifeFlag> life);
    void Resume(RoutineRecord& r);
    void Finish(RoutineRecord& r);
    bool Due(const RoutineRecord& r) const;

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineRecord>> records_;
    uint64_t nextId_ = 1;
    uint64_t serial_ = 1;
};

}  // namespace engine
