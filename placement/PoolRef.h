#pragma once
// The pool is a plain object owned by the level manager; holding it by raw pointer would dangle as
// soon as the manager goes (objects of one scene are destroyed in no promised order). Components
// keep the manager by weak reference and reach the pool through it.
#include "engine/core/ref.h"
#include "level/LevelManager.h"
#include "level/PlatformSet.h"

namespace nilo {

class PoolRef {
public:
    void Take(LevelManager* manager) { manager_ = manager; }
    PlatformSet* Get() const {
        LevelManager* lm = manager_.Get();
        return lm ? lm->platformSet.get() : nullptr;
    }
    PlatformSet* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<LevelManager> manager_;
};

}  // namespace nilo
