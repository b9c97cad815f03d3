#pragma once
// Where the player sees a scene object: on the interface (a ScreenPlaced component), or through the
// topmost camera that shows it (the centre of its collider, else its position).
#include <string>

#include "engine/core/vec.h"

namespace engine {

class SceneObject;

// Screen pixels, y down. False, with the reason, when nothing shows the object.
bool ObjectScreenPoint(const SceneObject& object, Vec2& out, std::string& why);

}  // namespace engine
