#pragma once
// Copies of scene objects with their children and components.
#include "engine/core/scene.h"

namespace engine {

// Builds a copy of original (and its children) in scene, not yet live. Registered fields are copied;
// references that point inside the copied hierarchy are remapped to the copy, others are kept.
// Components of unregistered types are left out with a logged error.
SceneObject* CopyHierarchy(const SceneObject& original, Scene& scene, bool markClone = true);

}  // namespace engine
