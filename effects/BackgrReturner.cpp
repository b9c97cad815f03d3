#include "effects/BackgrReturner.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

namespace nilo {

NILO_COMPONENT(BackgrReturner) {
    type.Field("secondSpriteGO", &BackgrReturner::secondSpriteGO)
        .Field("duplicate", &BackgrReturner::duplicate)
        .Field("borderWidth", &BackgrReturner::borderWidth);
}

void BackgrReturner::OnFirstActive() {
    engine::Transform& t = GetTransform();
    startPosition = t.Position();
    sprite = GetComponent<engine::SpriteRenderer>();
    // Vector sprites are measured in units already: their drawn width is the width in pixels
    // divided by pixels per unit.
    const float drawn = sprite ? sprite->DrawnSize().x : 0.0f;
    spriteWidth = drawn * t.LocalScale().x - borderWidth;
    if (spriteWidth <= 0) {
        // Nothing to wrap: a layer without width would jump onto itself every step.
        spriteWidth = 0;
        return;
    }
    if (duplicate) return;

    sidePositionX = startPosition.x - spriteWidth;
    duplicate = true;  // copied into the clone, which must not clone itself again
    engine::SceneObject* copy = GetEngine().Instantiate(Object(), startPosition + engine::Vec3{spriteWidth, 0, 0}, t.Parent());
    if (!copy) return;
    copy->GetTransform().SetLocalScale(t.LocalScale());
    secondSpriteGO = copy;
}

void BackgrReturner::OnPhysicsStep() {
    if (spriteWidth <= 0) return;
    engine::Transform& t = GetTransform();
    const engine::Vec3 p = t.Position();
    if (p.x <= sidePositionX) t.SetPosition({p.x + 2 * spriteWidth, startPosition.y, startPosition.z});
}

}  // namespace nilo
