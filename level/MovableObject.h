#pragma once
// Everything that scrolls with the world: moves left by the level speed every physics step while the
// run is under way, and takes the world shifts of a respawn.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace nilo {

class LevelManager;

class MovableObject : public engine::Component {
public:
    bool isMoving = true;
    // Shared by every movable object, resolved by the first one that finds a level manager.
    static inline engine::Ref<LevelManager> levelManager;

    virtual void OnAddOffsetToAllObjectsHandler(float offset);

    void OnCreate() override { MovableCreate(); }
    void OnEnabled() override { MovableEnabled(); }
    void OnPhysicsStep() override { MovablePhysicsStep(); }
    void OnDisabled() override { MovableDisabled(); }

protected:
    void MovableCreate();
    void MovablePhysicsStep();
    void MovableDisabled();
    // Re-enabled after a disable: subscribe again, or the object would miss every later world shift.
    void MovableEnabled();

private:
    void OnPlaySceneLoadedHandler(std::string sceneName);
    void Subscribe();
    void SubscribeToLevel(LevelManager& lm);
    engine::Subscription offsetShifts_;
    engine::Subscription waitingForLevel_;  // no level manager yet: the next play scene brings one
    bool created_ = false;
};

}  // namespace nilo
