#pragma once
// Blocks one random offer of the selection strip while it runs and puts a marker on it.
#include "platforms/BaseBoost.h"

namespace engine {
class Transform;
}

namespace nilo {

class ElementSetPlacerUI;

class BlockerBoost : public BaseBoost {
public:
    engine::Ref<engine::SceneObject> blockIndicator;  // designer-set, may be empty
    engine::Ref<ElementSetPlacerUI> elementPlacer;    // found when first active
    engine::Transform* platfTransform = nullptr;     // the blocked offer, or none

    void OnFirstActive() override;

protected:
    void EnableBoostLogic() override;
    void DisableBoostLogic() override;
};

}  // namespace nilo
