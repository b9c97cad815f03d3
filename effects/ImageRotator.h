#pragma once
// A steady spin: the object turns by `deltaAngle` degrees about its own z axis every frame (a step
// per frame, so it spins faster at a higher frame rate).
#include "engine/core/component.h"

namespace nilo {

class ImageRotator : public engine::Component {
public:
    float deltaAngle = 1;
    void OnFrame() override;
};

}  // namespace nilo
