#include "engine/ui/ui_graphic.h"

#include "engine/core/reflection.h"

namespace engine {

NILO_COMPONENT(UIGraphic) {
    type.Field("color", &UIGraphic::color).Field("raycastTarget", &UIGraphic::raycastTarget);
}

}  // namespace engine
