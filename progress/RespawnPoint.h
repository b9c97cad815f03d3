#pragma once
// A checkpoint (the level's start point is one too): reached once, when the character enters its
// trigger; it remembers where it stood then and which platform it stands on.
#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace nilo {

class LevelManager;
class Platform;
class RespawnManager;

class RespawnPoint : public engine::Component {
public:
    engine::Ref<RespawnManager> respawnManager;
    engine::Vec3 platformDeltaPos{};
    engine::Vec3 metPosition{};
    int height = 1;                           // designer-set; the platform's height once the run starts
    engine::Ref<Platform> associatedPlatform;  // designer-set, may be empty
    engine::Ref<LevelManager> levelManager;

    bool IsReached() const { return reached_; }
    void OnLevelStartHandler();

    void OnFirstActive() override;
    void OnDisabled() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool reached_ = false;
    engine::Subscription levelStart_;
};

}  // namespace nilo
