/*
 * Lays a row of points out from the object on first activation, then each frame pins the first to
 * the object and eases the others toward a spot `offset` away from their leader. Positions and
 * velocities are parallel lists sized once from `trailResolution`, so changing that later has no
 * effect. The velocities carry the easing from frame to frame.
 */
#include "effects/TrailEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace nilo {

NILO_COMPONENT(TrailEffect) {
    type.Field("trailResolution", &TrailEffect::trailResolution)
        .Field("lineRenderer", &TrailEffect::lineRenderer)
        .Field("offset", &TrailEffect::offset)
        .Field("localDirectionToUse", &TrailEffect::localDirectionToUse)
        .Field("lagTime", &TrailEffect::lagTime);
}

// At a turn of 0 degrees XAxis gives (-1, 0, 0), opposite to the object's x axis, while YAxis
// gives (0, 1, 0), along its y axis.
engine::Vec3 TrailEffect::Direction() const {
    const float r = GetTransform().Rotation() * std::numbers::pi_v<float> / 180.0f;
    switch (localDirectionToUse) {
        case LocalDirections::XAxis: return {-std::cos(r), -std::sin(r), 0};
        case LocalDirections::YAxis: return {-std::sin(r), std::cos(r), 0};
        case LocalDirections::ZAxis: return {0, 0, 1};
    }
    engine::Log::Error("The variable 'localDirectionToUse' on the 'ManualTrail' script, located on object " + Name() +
                       ", was somehow invalid. Please investigate!");
    return {};
}

engine::Vec3 TrailEffect::SmoothDamp(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity,
                                     float smoothTime, float dt) {
    // The floor keeps a lag of 0 from dividing by zero; the points then catch up almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A polynomial estimate of exp(-x): at x = 1 it gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vec3 change = current - target;
    const engine::Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    return target + (change + temp) * decay;
}

void TrailEffect::OnFirstActive() {
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
    // A negative count becomes an empty trail, which OnFrame then skips.
    const int n = std::max(0, trailResolution);
    facingDirection = Direction();
    const engine::Vec3 at = GetTransform().Position();
    lineSegmentPositions.assign(n, {});
    lineSegmentVelocities.assign(n, {});
    for (int i = 0; i < n; ++i) lineSegmentPositions[i] = at + facingDirection * (offset * static_cast<float>(i));
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPositions(lineSegmentPositions);
}

void TrailEffect::OnFrame() {
    if (lineSegmentPositions.empty()) return;
    facingDirection = Direction();
    const float dt = engine::Time::DeltaTime();
    lineSegmentPositions[0] = GetTransform().Position();
    // Front to back matters: each point aims at its leader's position of this frame, not of the
    // last one.
    for (size_t i = 1; i < lineSegmentPositions.size(); ++i)
        lineSegmentPositions[i] = SmoothDamp(lineSegmentPositions[i], lineSegmentPositions[i - 1] + facingDirection * offset,
                                             lineSegmentVelocities[i], lagTime, dt);
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPositions(lineSegmentPositions);
}

}  // namespace nilo
