/*
 * Turns the build marker's position into a vertical column of points that the caller gets by
 * value.
 */
#include "progress/CollectablesCollectorScript.h"

#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(CollectablesCollectorScript) { type.Base("ObjectBuilderScript"); }

std::vector<engine::Vec2> CollectablesCollectorScript::GuideSpheres() const {
    std::vector<engine::Vec2> out;
    engine::SceneObject* marker = currentPosition.Get();
    if (!marker) return out;
    const engine::Vec3 at = marker->GetTransform().Position();
    // With the marker at y 1 and platformHeight 2 the centres run from y 1 to y 13.
    for (int i = 0; i < kGuideSpheres; ++i) out.push_back({at.x, at.y + static_cast<float>(i) * platformHeight});
    return out;
}

}  // namespace nilo
