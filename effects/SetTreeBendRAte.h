#pragma once
// A wind-bent tree: tells its animation which way it bends, so neighbouring trees can sway against
// each other.
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class SetTreeBendRAte : public engine::Component {
public:
    engine::Ref<engine::Animator> treeAnimator;  // else the one on this object
    bool isInverse = false;
    std::string isInverseKey = "isInverse";
    std::string isNotInverseKey = "isNotInverse";

    void OnFirstActive() override;
};

}  // namespace nilo
