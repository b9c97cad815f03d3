#pragma once
// Opacity and tap rules for a whole branch of the interface. Nested groups multiply their alpha
// and combine their flags (any group that says no wins), unless a group ignores its parents.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;    // buttons below it take clicks
    bool blocksRaycasts = true;  // false: taps pass through its elements to what lies beneath
    bool ignoreParentGroups = false;
};

// The combined effect of every enabled group on an object and above it.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);

}  // namespace engine
