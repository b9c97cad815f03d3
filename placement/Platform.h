#pragma once
// A pickable platform: offered in the strip, laid in the world, carried by the scrolling world.
#include "level/MovableObject.h"

namespace nilo {

class Platform : public MovableObject {
public:
    int height = 0;
};

}  // namespace nilo
