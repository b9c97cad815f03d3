/*
 * Connects a component to its owner object, its registered type and the engine's routines. The
 * enabled state follows from several flags, which RefreshEnabledState folds into one and turns
 * into OnEnabled and OnDisabled calls on a change. Type questions go through `type_`, with a
 * cautious answer while it is null. Routines and delayed calls are started with the component as
 * owner, so they can be stopped together.
 */
#include "engine/core/component.h"

#include <atomic>

#include "engine/core/engine.h"
#include "engine/core/lookup_type.h"
#include "engine/core/reflection.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return object_->GetTransform(); }
const std::string& Component::Name() const { return object_->Name(); }
const std::string& Component::Tag() const { return object_->Tag(); }

// The result is dereferenced unchecked, so without an engine on the object there must be a current
// one.
Engine& Component::GetEngine() const {
    Engine* e = object_ && object_->engine_ ? object_->engine_ : Engine::Current();
    return *e;
}

const std::string& Component::TypeName() const {
    static const std::string unknown = "Component";
    if (!type_) {
        auto* self = const_cast<Component*>(this);
        // typeid(*this) gives the most derived type; if it isn't registered, `type_` stays null
        // and the next call searches again.
        self->type_ = TypeRegistry::Instance().Find(std::type_index(typeid(*this)));
    }
    return type_ ? type_->name : unknown;
}

int NewLookupTypeId() {
    static std::atomic<int> next{0};
    // Relaxed order is enough: ids need only be distinct, and no other data is published through
    // the counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The first query per type and id runs `isA` and stores the answer for every component sharing
// that type info; without a table or slot, `isA` runs each time.
bool Component::IsLookupType(int lookupId, bool (*isA)(const Component&)) const {
    if (!type_ || !type_->lookups || lookupId >= kLookupTypeSlots) return isA(*this);
    // Threads that race here work out the same answer; either store is right.
    std::atomic<std::uint8_t>& slot = (*type_->lookups)[static_cast<size_t>(lookupId)];
    std::uint8_t known = slot.load(std::memory_order_relaxed);
    if (known == TypeInfo::kLookupUnknown) {
        known = isA(*this) ? TypeInfo::kLookupYes : TypeInfo::kLookupNo;
        slot.store(known, std::memory_order_relaxed);
    }
    return known == TypeInfo::kLookupYes;
}

std::uint8_t Component::ContactCallbacks() const {
    // Without type info every callback is reported, so none is missed.
    return type_ ? type_->contactCallbacks : static_cast<std::uint8_t>(kAllContactCallbacks);
}

std::uint8_t Component::FrameCallbacks() const {
    return type_ ? type_->frameCallbacks : static_cast<std::uint8_t>(kAllFrameCallbacks);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshEnabledState();
}

void Component::RefreshEnabledState() {
    const bool want = created_ && enabled_ && !destroyPending_ && object_ && object_->activeInHierarchy_;
    if (want == inEnabledState_) return;
    // Recorded before the callback, so a SetEnabled call inside OnEnabled or OnDisabled compares
    // against the new state.
    inEnabledState_ = want;
    if (want) {
        if (!started_ && object_->engine_) object_->engine_->pendingFirstActive_.push_back(this);
        OnEnabled();
    } else {
        OnDisabled();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A routine of a component that is not running starts nothing, as a caller would expect.
    if (destroyed_) return {};
    // `this` is the owner key StopAllRoutines later passes.
    return GetEngine().Routines().Start(std::move(routine), this, LifeHandle());
}

void Component::StopRoutine(RoutineHandle& handle) {
    GetEngine().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { GetEngine().Routines().StopAll(this); }

RoutineHandle Component::Invoke(std::function<void()> fn, float delaySeconds) {
    return GetEngine().Routines().CallAfterScaled(delaySeconds, std::move(fn), this, LifeHandle());
}

void Component::CancelInvoke() { GetEngine().Routines().CancelCalls(this); }
bool Component::IsInvoking() const { return GetEngine().Routines().HasPendingCalls(this); }

}  // namespace engine
