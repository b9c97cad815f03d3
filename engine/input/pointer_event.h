#pragma once
// A pointer going down or up (a mouse button, a finger) in screen pixels, y down, origin top-left:
// the coordinates SDL reports and the cameras' screen points use.
#include "engine/core/vec.h"

namespace engine {

enum class PointerPhase { Down, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;  // 0 the mouse; fingers count from 1
    Vec2 position;
};

}  // namespace engine
