/*
 * Resumes coroutines and delayed calls from one list of records, in passes that the frame loop
 * starts. A wait reaches its record through the coroutine's promise and stores there what it waits
 * for, a wake time and the number of the current pass; a later pass finds the record due and
 * resumes it. Ending a record only marks it Done, so the others keep their place during a pass,
 * and Compact removes it afterwards.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Returning normally after logging lets the coroutine go on to its final suspend point, so Resume
// sees done() and finishes the record as it would after a plain return.
void Routine::promise_type::unhandled_exception() {
    // Game code uses no exceptions for control flow; one escaping a routine is a fault worth seeing.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Clock sums can fall just short of a wake time. With the wake at 2.0 and the clock at 1.99999999,
// the margin makes the wait due in this pass instead of a frame later.
static constexpr double kTimeEpsilon = 1e-7;

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineRecord* r = h.promise().record;
    r->scheduler->Suspend(r, WaitKind::ScaledSeconds, r->scheduler->GetClock().time + seconds);
}
void WaitRealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineRecord* r = h.promise().record;
    r->scheduler->Suspend(r, WaitKind::RealSeconds, r->scheduler->GetClock().realtime + seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineRecord* r = h.promise().record;
    r->scheduler->Suspend(r, WaitKind::NextFrame, 0);
}
void NextPhysicsStep::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineRecord* r = h.promise().record;
    r->scheduler->Suspend(r, WaitKind::NextPhysicsStep, 0);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : records_)
        if (r->handle) r->handle.destroy();
}

RoutineRecord* RoutineScheduler::NewRecord(const void* owner, std::shared_ptr<LifeFlag> life) {
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextId_++;
    rec->owner = owner;
    rec->ownerLife = std::move(life);
    rec->scheduler = this;
    records_.push_back(std::move(rec));
    return records_.back().get();
}

// The body has not begun yet, because the initial suspend point holds it. The record must be in
// the promise before Resume, as the first wait reads it from there. A routine that ends without
// waiting returns a handle whose record is already Done.
RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, std::shared_ptr<LifeFlag> ownerLife) {
    auto h = routine.Release();
    if (!h) return {};
    RoutineRecord* r = NewRecord(owner, std::move(ownerLife));
    r->handle = h;
    h.promise().record = r;
    uint64_t id = r->id;
    Resume(*r);  // runs up to the first wait
    return {id};
}

RoutineHandle RoutineScheduler::CallAfterScaled(float seconds, std::function<void()> fn, const void* owner,
                                                std::shared_ptr<LifeFlag> ownerLife) {
    RoutineRecord* r = NewRecord(owner, std::move(ownerLife));
    r->call = std::move(fn);
    Suspend(r, WaitKind::ScaledSeconds, clock_.time + seconds);
    return {r->id};
}

RoutineHandle RoutineScheduler::CallAfterReal(float seconds, std::function<void()> fn, const void* owner,
                                              std::shared_ptr<LifeFlag> ownerLife) {
    RoutineRecord* r = NewRecord(owner, std::move(ownerLife));
    r->call = std::move(fn);
    Suspend(r, WaitKind::RealSeconds, clock_.realtime + seconds);
    return {r->id};
}

// Stamping the current pass number keeps a wait of 0 seconds from ending in the pass that
// registered it.
void RoutineScheduler::Suspend(RoutineRecord* r, WaitKind kind, double wake) {
    r->kind = kind;
    r->wake = wake;
    r->serial = serial_;
}

// A coroutine must not be destroyed while it runs, so a routine that stops itself is only marked
// here; Resume calls Finish again once control has come back and running is false.
void RoutineScheduler::Finish(RoutineRecord& r) {
    r.kind = WaitKind::Done;
    if (r.handle && !r.running) {
        r.handle.destroy();
        r.handle = {};
    }
    r.call = nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& r : records_)
        if (r->id == handle.id && r->kind != WaitKind::Done) {
            r->stopped = true;
            Finish(*r);
        }
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& r : records_)
        if (r->owner == owner && r->kind != WaitKind::Done) {
            r->stopped = true;
            Finish(*r);
        }
}

void RoutineScheduler::CancelCalls(const void* owner) {
    for (auto& r : records_)
        if (r->owner == owner && r->call && r->kind != WaitKind::Done) {
            r->stopped = true;
            Finish(*r);
        }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& r : records_)
        if (r->id == handle.id) return r->kind != WaitKind::Done;
    return false;
}

size_t RoutineScheduler::CountFor(const void* owner) const {
    size_t n = 0;
    for (auto& r : records_)
        if (r->owner == owner && !r->call && r->kind != WaitKind::Done) ++n;
    return n;
}

bool RoutineScheduler::HasPendingCalls(const void* owner) const {
    for (auto& r : records_)
        if (r->owner == owner && r->call && r->kind != WaitKind::Done) return true;
    return false;
}

void RoutineScheduler::Resume(RoutineRecord& r) {
    if (r.ownerLife && !r.ownerLife->alive) {
        Finish(r);
        return;
    }
    r.kind = WaitKind::None;
    if (r.call) {
        // The function is moved out and the record marked Done first, so the call may schedule
        // again or cancel its owner's calls without touching itself.
        auto fn = std::move(r.call);
        r.call = nullptr;
        r.kind = WaitKind::Done;
        fn();
        return;
    }
    r.running = true;
    // Records live in unique_ptrs, so r stays valid while the routine starts others.
    r.handle.resume();
    r.running = false;
    // A routine stopped while it ran may have registered a new wait since, which overwrote Done;
    // the stopped flag makes it end all the same.
    if (r.handle.done() || r.stopped) Finish(r);
}

bool RoutineScheduler::Due(const RoutineRecord& r) const {
    if (r.serial == serial_) return false;  // registered during this pass: waits for the next one
    switch (r.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return clock_.time + kTimeEpsilon >= r.wake;
        case WaitKind::RealSeconds: return clock_.realtime + kTimeEpsilon >= r.wake;
        default: return false;
    }
}

void RoutineScheduler::ResumeAfterPhysicsStep() {
    ++serial_;
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *records_[i];
        if (r.kind == WaitKind::NextPhysicsStep && r.serial != serial_) Resume(r);
    }
}

void RoutineScheduler::ResumeFramePass() {
    ++serial_;
    size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *records_[i];
        if (!r.call && Due(r)) Resume(r);
    }
    // Counted again because routines may have added records; calls they scheduled carry this
    // pass's number and so wait for the next one.
    n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *records_[i];
        if (r.call && Due(r)) Resume(r);
    }
}

// Must not run inside a pass, which walks records_ by index. A record still running is kept even
// when Done, since Resume has yet to return to it.
void RoutineScheduler::Compact() {
    std::erase_if(records_, [](const auto& r) { return r->kind == WaitKind::Done && !r->running; });
}

}  // namespace engine
