#pragma once
// A short note on the level grid when a locked level is tapped: it says the level before must be
// finished first, stays a moment (real time, like the rest of the menus) and fades away. A fresh
// tap starts it over.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/subscription.h"

namespace engine {
class CanvasGroup;
}

namespace nilo {

class LockedLevelHint : public engine::Component {
public:
    // Designer-set: the group that shows or hides the note (its own object's if unset).
    engine::Ref<engine::CanvasGroup> group;
    float showTime = 1.6f;  // real seconds at full strength
    float fadeTime = 0.4f;  // real seconds to fade out

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void LockedLevelPressedHandler();
    void SetShown(float alpha);
    engine::Routine Show();
    engine::Subscription lockedPressed_;
    engine::RoutineHandle showing_;
};

}  // namespace nilo
