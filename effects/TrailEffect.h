#pragma once
// A trail drawn behind a moving object with the line renderer on the same object: the first point
// sits on the object, every later point follows the one before it with a critically damped lag, so
// a quick move leaves a tail that catches up over about `lagTime`.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/line_renderer.h"

namespace nilo {

class TrailEffect : public engine::Component {
public:
    enum class LocalDirections { XAxis = 0, YAxis = 1, ZAxis = 2 };

    int trailResolution = 0;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vec3> lineSegmentPositions;
    std::vector<engine::Vec3> lineSegmentVelocities;
    float offset = 0;
    engine::Vec3 facingDirection;
    LocalDirections localDirectionToUse = LocalDirections::XAxis;
    float lagTime = 0;

    // The direction the trail hangs in, from the object's turn; zero (and an error) for a bad value.
    engine::Vec3 Direction() const;
    // One critically damped step of `current` toward `target` (the smooth-damp of Game Programming
    // Gems 4), updating `velocity`.
    static engine::Vec3 SmoothDamp(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity,
                                   float smoothTime, float dt);

    void OnFirstActive() override;
    void OnFrame() override;
};

}  // namespace nilo
