#pragma once
// The placement cursor: the world x at which the next picked platform is laid. It starts at the
// level's start position, moves left with the world while the level runs, jumps right by a
// platform's width each time one is laid, skips platforms already lying ahead of it, and restarts
// when the heroine respawns. Each picked platform is laid at the cursor at the y of its height.
//
// Fixed ground (an island: tagged "Platform", but no Platform of the pool) is met at its edges, so
// that no platform is laid into it and no gap before it is left that a tap cannot fill:
// - seen further on, it waits: the gap before it is the player's to fill;
// - a platform that would reach into it is laid to end at its edge;
// - once the path meets it, the cursor goes on from its far edge; a platform high enough to pass
//   above it may still be laid over it, on from where the path ended;
// - a checkpoint standing on it restarts the path at its far edge: the ground is the platform she
//   comes back on.
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"
#include "engine/core/vec.h"
#include "placement/PoolRef.h"

namespace engine {
class Collider;
}

namespace nilo {

class ElementSetPlacerUI;

class PlatformPlacerUI : public engine::Component {
public:
    // Designer-set.
    engine::Ref<engine::SceneObject> placementChecker;  // the probe root; empty disables probing
    engine::Ref<ElementSetPlacerUI> elementPlacerUI;
    float platformLevelHeight = 1;

    PoolRef platformSet;  // taken at Init
    engine::Vec3 startPosition{};
    float currentXPosition = 0;
    static constexpr float deltaPos = 1;
    float platformSpeed = 0;

    // The width by which the cursor advances past a platform: its measured world width, else the
    // narrowest active sprite on it and below (sprites tagged "Ignored" left out); +inf if none.
    static float GetPlatformOffset(const engine::SceneObject& platform);
    // Ground of the level's own, which the cursor skips but which is no platform of the pool.
    static bool IsFixedGround(const engine::SceneObject& object);
    // Where this platform is laid at that height by a tap now (the preview shows its outline there).
    float LayingX(const engine::SceneObject& platform, int height) const;
    static constexpr float meetTolerance = 0.01f;  // a gap this small counts as meeting an edge

    void PlatformSelectHandler(int height);
    void Init();
    void PlatformDetecktedHandler(engine::SceneObject* platform);
    void OnPlacePlatformOnRespawn(engine::Vec3 place, int height);
    void OnLEvelSpeedChangedHandler(float newSpeed);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

private:
    void PlacePlatform(engine::SceneObject& platform, int height);
    void PlacePlatformChecker(engine::SceneObject& checker);

    std::vector<engine::Subscription> stripAndProbe_;  // while enabled
    std::vector<engine::Subscription> level_;          // from Init until disabled

    // The fixed ground under a point standing on it, if any.
    const engine::SceneObject* FixedGroundUnder(engine::Vec3 place) const;

    std::vector<engine::Ref<engine::Collider>> fixedGround_;  // gathered at Init
    engine::Ref<engine::SceneObject> passedGround_;  // fixed ground the cursor just went past
    float pathEndBeforeIt_ = 0;                      // how far behind the cursor the path ended then
};

}  // namespace nilo
