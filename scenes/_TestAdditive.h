#pragma once
// Brings the play scene in next to the scenes already loaded, unless it is loaded already.
#include "engine/core/component.h"

namespace nilo {

class _TestAdditive : public engine::Component {
public:
    void OnCreate() override;
};

}  // namespace nilo
