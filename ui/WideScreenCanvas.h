#pragma once
// Keeps a level's interface at its laid-out height on screens wider than its reference: there the
// height alone sets the scale (matchWidthOrHeight 1), so at 21:9 the counter keeps its gap above
// the strip and the pause panel stays clear of the level timer; on the reference aspect and narrower
// the canvas keeps its designer's blend, which 4:3 tablets read well.
#include "engine/core/component.h"

namespace nilo {

class WideScreenCanvas : public engine::Component {
public:
    float narrowMatch = 0.5f;  // designer-set: the blend up to the reference aspect

    void OnCreate() override { Apply(); }
    void OnFrame() override { Apply(); }

private:
    void Apply();
};

}  // namespace nilo
