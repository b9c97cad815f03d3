/*
 * Searches the scene tree for an object by name and works out where a button can be pressed; the
 * result of the first function can go straight into the second, null included.
 */
#include "devtools/ScreenButtons.h"

#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"

namespace nilo {

engine::SceneObject* ShownDescendant(engine::SceneObject& root, std::string_view name) {
    for (engine::Transform* child : root.GetTransform().Children()) {
        engine::SceneObject& o = child->Object();
        // An inactive object is skipped with its whole subtree, so nothing under it is searched.
        if (!o.ActiveInHierarchy()) continue;
        if (o.Name() == name) return &o;
        if (engine::SceneObject* deeper = ShownDescendant(o, name)) return deeper;
    }
    return nullptr;
}

bool PressableButtonCentre(const engine::SceneObject* button, engine::Vec2& at) {
    if (!button) return false;
    const auto* rect = button->GetComponent<engine::UIRect>();
    const auto* ui = button->GetComponent<engine::UIButton>();
    return rect && ui && ui->IsInteractable() && engine::GroupStateOf(*button).blocksRaycasts && rect->ScreenCentre(at);
}

}  // namespace nilo
