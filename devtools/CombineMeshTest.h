#pragma once
// A test component: turns its object by one degree a frame.
#include "engine/core/component.h"

namespace nilo {

class CombineMeshTest : public engine::Component {
public:
    void OnFrame() override;
};

}  // namespace nilo
