/*
 * Registers the fields graphics share and folds two transforms into one.
 */
#include "engine/ui/ui_graphic.h"

#include "engine/core/reflection.h"

namespace engine {

NILO_COMPONENT(UIGraphic) {
    type.Field("color", &UIGraphic::color).Field("raycastTarget", &UIGraphic::raycastTarget);
}

Transform2D Chain(const Transform2D& inner, const Transform2D& outer) {
    Transform2D out;
    out.scale = {inner.scale.x * outer.scale.x, inner.scale.y * outer.scale.y};
    out.rotation = inner.rotation + outer.rotation;
    // The inner origin takes the outer scale, turn and shift, not just the shift.
    out.position = outer.Apply(inner.position);
    return out;
}

}  // namespace engine
