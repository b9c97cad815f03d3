/*
 * A press books a delayed call that copies the named template and places the copy; the fields are
 * read when the delay ends, not at the press.
 */
#include "effects/Buttons.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace nilo {

NILO_COMPONENT(Buttons) {
    type.Field("effectToPlay", &Buttons::effectToPlay)
        .Field("effectPos", &Buttons::effectPos)
        .Field("effectAngle", &Buttons::effectAngle);
}

void Buttons::OnPointerDown(const engine::PointerEventData&) {
    Invoke([this] {
        if (effectToPlay.empty()) return;
        // Null means no copy was made, so nothing is placed.
        if (engine::SceneObject* fx = GetEngine().InstantiateTemplate(effectToPlay)) {
            fx->GetTransform().SetPosition(effectPos);
            fx->GetTransform().SetRotation(effectAngle);
        }
    }, kEffectDelay);
}

}  // namespace nilo
