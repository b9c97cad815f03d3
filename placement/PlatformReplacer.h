#pragma once
// A row collector: the trigger over one row of the designer's platforms. At level start it takes
// the platforms inside it, gives them its height, pads a short row with copies and hands the row to
// the pool; the last row to finish sets the level's start position and opens the strip.
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "placement/PoolRef.h"

namespace nilo {

class ElementSetPlacerUI;

class PlatformReplacer : public engine::Component {
public:
    static inline bool isAllRowsReady = false;
    static inline int rowCount = 0;
    static constexpr float kFar = std::numeric_limits<float>::infinity();
    // Distance between parked platforms, well over the widest platform.
    static constexpr float kParkingSpacing = 8;
    static inline engine::Vec3 lowerPosition{kFar, kFar, kFar};

    // Designer-set.
    engine::Vec3 hiddenPosition{100, 100, -100};
    int height = 1;

    std::vector<engine::Ref<engine::SceneObject>> platformList;
    PoolRef elementPlacer;
    engine::Ref<ElementSetPlacerUI> elementPlacerUI;
    engine::Event<> OnAllPlatformsCollected;

    void OnCreate() override;
    void OnFirstActive() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroyed() override;

private:
    engine::Routine AddManyPlatformsToList(int maxCount);
    void FinishRow();

    bool counted_ = false;  // in rowCount and not finished yet
};

}  // namespace nilo
