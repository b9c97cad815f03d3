#pragma once
// Remembers the checkpoint reached last and, when the character respawns, puts the world back to
// where it stood then: rewinds the scrolling world, restarts the platform path at the checkpoint's
// platform, lifts the character above it and sends the follower back to its start.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace nilo {

class LevelManager;
class RespawnPoint;

class RespawnManager : public engine::Component {
public:
    static inline RespawnManager* _singleton = nullptr;

    engine::Ref<RespawnPoint> lastRespawnPoint;
    engine::Ref<RespawnPoint> startPoint;  // designer-set
    engine::Ref<engine::SceneObject> playerGO;
    engine::Vec3 startPosition{};
    engine::Ref<engine::SceneObject> followerGO;
    engine::Vec3 followerStartPosition{};
    engine::Ref<LevelManager> levelManager;
    engine::Event<RespawnPoint*> OnRespawnPointReached;
    float playerDelta = 0;

    // The lift per height level of the checkpoint's platform: enough to clear a platform's top.
    static constexpr float kLiftPerHeight = 1.3f;

    void RespawnReached(RespawnPoint* rPoint);
    bool IsStartPoint() const { return lastRespawnPoint && lastRespawnPoint == startPoint; }
    void OnRespawnRequired();

    ~RespawnManager() override;
    void OnCreate() override;
    void OnFirstActive() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    bool isDuplicate_ = false;
    engine::Subscription respawnRequired_;
};

}  // namespace nilo
