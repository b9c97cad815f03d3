#pragma once
// The static slot of a component that must be unique: taken at creation, given up when destroyed.
// A later duplicate is refused the slot; what it does then (remove its component or its whole
// object) is its own business.

namespace engine {

// True when `self` holds the slot afterwards (it was free, or already this one's).
template <class T>
bool ClaimSingleton(T*& slot, T* self) {
    if (slot && slot != self) return false;
    slot = self;
    return true;
}

// Clears the slot only if `self` holds it, so a refused duplicate cannot clear the original's.
template <class T>
void ReleaseSingleton(T*& slot, const T* self) {
    if (slot == self) slot = nullptr;
}

}  // namespace engine
