#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

NILO_COMPONENT(CanvasGroup) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

GroupState GroupStateOf(const SceneObject& object) {
    GroupState s;
    // Asked for every interface object drawn, every frame: the list is kept, so it allocates
    // nothing once warm (nothing here calls back in).
    thread_local std::vector<CanvasGroup*> groups;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        t->Object().GetComponents(groups);
        for (CanvasGroup* g : groups) {
            if (!g->Enabled()) continue;
            s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace engine
