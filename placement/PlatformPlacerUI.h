#pragma once
// The placement cursor: the world x at which the next picked platform is laid. It starts at the
// level's start position, moves left with the world while the level runs, jumps right by a
// platform's width each time one is laid, skips platforms already lying ahead of it, and restarts
// when the heroine respawns. Each picked platform is laid at the cursor at the y of its height.
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"
#include "engine/core/vec.h"
#include "placement/PoolRef.h"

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
};

}  // namespace nilo
