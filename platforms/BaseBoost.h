#pragma once
// A pick-up the heroine runs into: it disappears, applies its effect for `duration` seconds of game
// time and then undoes it. A respawn cancels a running effect and, if `isRestoreOnRespawn`, puts the
// pick-up back.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"

namespace engine {
class SpriteRenderer;
}

namespace nilo {

class BaseBoost : public engine::Component {
public:
    // Cancels the running effect, if any; without one nothing happens, so an effect is never undone twice.
    void DisableSpeedChange();
    // Shows the pick-up again and makes it triggerable.
    void EnableVisibility();
    bool IsRunning() const { return static_cast<bool>(curRoutine); }

    void OnFirstActive() override;
    void OnDestroyed() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Designer-set; public for the scene files' field registry.
    std::vector<engine::Ref<engine::SceneObject>> objectsToDisable;
    float duration = 5;
    engine::Ref<engine::SpriteRenderer> sprite;
    bool isRestoreOnRespawn = false;

protected:
    virtual void EnableBoostLogic() = 0;
    virtual void DisableBoostLogic() = 0;

    engine::RoutineHandle curRoutine;

private:
    engine::Routine EnableBoostRoutine(float seconds);
    void HidePickUp();
    void SetPickUpShown(bool shown);
    void OnRespawnHandler();

    engine::Subscription respawn_;
};

}  // namespace nilo
