#include "progress/SnowflakeRest.h"

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "placement/Platform.h"

namespace nilo {

NILO_COMPONENT(SnowflakeRest) { type.Field("restHeight", &SnowflakeRest::restHeight); }

void SnowflakeRest::OnTriggerEnter(engine::Collider& other) {
    if (other.IsTrigger()) return;
    const Platform* platform = other.Object().GetComponent<Platform>();
    // Laid: it scrolls with the world until the reuser hands it back to the pool.
    if (!platform || !platform->isMoving) return;
    const engine::Rect box = other.Bounds();
    engine::Vec3 at = GetTransform().Position();
    const float top = box.y + box.h;
    // Covered: its middle under the platform's top, within the platform's length.
    if (at.x < box.x || at.x > box.x + box.w || at.y >= top) return;
    at.y = top + restHeight;
    GetTransform().SetPosition(at);
}

}  // namespace nilo
