/*
 * Adds each frame's drift to a wrapped offset and places the object at its starting point plus
 * that offset. Feeding the wrapped value back in keeps it small however long the snow falls.
 */
#include "effects/SnowDrift.h"

#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace nilo {

NILO_COMPONENT(SnowDrift) {
    type.Field("fallSpeed", &SnowDrift::fallSpeed)
        .Field("windSpeed", &SnowDrift::windSpeed)
        .Field("tileSize", &SnowDrift::tileSize);
}

namespace {
// Into (-size, 0]: the drift only ever moves down and left.
float WrapDown(float v, float size) {
    // Written as a negation so that a NaN size is caught along with zero and negative ones.
    if (!(size > 0)) return 0;
    // With size 32, -33 becomes -1, and a positive 5 (wind blowing the other way) becomes -27.
    const float r = std::fmod(v, size);
    return r > 0 ? r - size : r;
}
}  // namespace

engine::Vec2 SnowDrift::Wrapped(engine::Vec2 start, float seconds) const {
    return {WrapDown(start.x - windSpeed * seconds, tileSize.x), WrapDown(start.y - fallSpeed * seconds, tileSize.y)};
}

void SnowDrift::OnCreate() {
    const engine::Vec3 p = GetTransform().LocalPosition();
    origin_ = {p.x, p.y};
}

void SnowDrift::OnFrame() {
    offset_ = Wrapped(offset_, engine::Time::DeltaTime());
    const engine::Vec3 p = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({origin_.x + offset_.x, origin_.y + offset_.y, p.z});
}

}  // namespace nilo
