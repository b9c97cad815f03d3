#pragma once
// What the autoplayer's helpers read off the screen: a shown object by name under a panel, and the
// point a person would tap to press a button that is shown and takes taps.
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/vec.h"

namespace nilo {

// The first active descendant of root with this name, depth first; null when none is shown.
engine::SceneObject* ShownDescendant(engine::SceneObject& root, std::string_view name);

// The screen centre of a button that can be pressed now (interactable, its group taking taps, on
// screen); false for anything else, null included.
bool PressableButtonCentre(const engine::SceneObject* button, engine::Vec2& at);

}  // namespace nilo
