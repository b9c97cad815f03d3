#pragma once
// One box of the placement probe. The probe root, carried along by the placement cursor, holds one or
// more boxes per height; each watches the span where the next platform of its height would go and
// reports what lies there: a deadly obstacle or the heroine (that height's offer must be blocked),
// the finish (the strip must close), or a platform already lying there (the cursor must skip it).
// A box with neither flag set is an obstacle box.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {
class BoxCollider2D;
}

namespace nilo {

class PlacementOccupationChecker : public engine::Component {
public:
    static inline engine::Event<int> OnObstacleInPlacementZoneDetected;
    // Raised after the obstacle report above when it is the heroine herself in the way: the path's
    // end has come back to where she stands, so the line over the level can say so.
    static inline engine::Event<int> OnPlayerInPlacementZoneDetected;
    static inline engine::Event<> OnFinishDetected;
    static inline engine::Event<> OnPlatformDetected_Early;
    static inline engine::Event<engine::SceneObject*> OnPlatformDetected;

    // Designer-set.
    int height = 1;
    bool isPlayerChecker = false;
    bool isPlatformsChecker = false;
    engine::Ref<engine::SceneObject> platformExemplair;

    static constexpr engine::Vec2 playerCoef{0.8f, 0.5f};
    static constexpr engine::Vec2 platfCheckerCoef{0.66f, 0.5f};

    int Height() const { return height; }
    bool IsPlatformsChecker() const { return isPlatformsChecker; }

    void OnFirstActive() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::BoxCollider2D> thisCollider;
};

}  // namespace nilo
