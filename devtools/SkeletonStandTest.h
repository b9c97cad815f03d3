#pragma once
// A test component: builds a skeletal character from a skeleton data asset (a child object 2 units
// below and 1 behind its own) and plays its standing animation there in a loop.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class SkeletonStandTest : public engine::Component {
public:
    static constexpr const char* kStanding = "Idle";

    std::string skeletonData;  // designer-set: animation/<skeletonData>.skeleton.json
    engine::Ref<engine::SceneObject> built;  // the character it made

    void OnFirstActive() override;
};

}  // namespace nilo
