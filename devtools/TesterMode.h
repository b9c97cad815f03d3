#pragma once
// The tester's switches (levels unlocked, god mode). Shipped inert: the component removes itself at
// creation, so its flags stay false and nothing in the game reads them.
#include "engine/core/component.h"

namespace nilo {

class TesterMode : public engine::Component {
public:
    static inline TesterMode* singleton = nullptr;
    bool isGodMode = false;
    bool isAllUnlocked = false;

    bool IsGodMode() const { return isGodMode; }
    bool IsAllUnlocked() const { return isAllUnlocked; }

    void OnCreate() override;
    void OnDestroyed() override;
};

}  // namespace nilo
