#pragma once
// Implemented by components that know where their object stands on screen without a camera (the
// interface's rectangles), so scripts can tap them by name.
#include "engine/core/vec.h"

namespace engine {

class ScreenPlaced {
public:
    virtual ~ScreenPlaced() = default;
    // The centre of what the player sees, in screen pixels (y down); false while it is not shown.
    virtual bool ScreenCentre(Vec2& out) const = 0;
};

}  // namespace engine
