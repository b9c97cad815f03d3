#pragma once
// The level builder's variant for sprinkling collectables: while a level is edited it shows one
// guide sphere per height level above the build marker. It does nothing in the running game.
#include <vector>

#include "engine/core/vec.h"
#include "placement/ObjectBuilderScript.h"

namespace nilo {

class CollectablesCollectorScript : public ObjectBuilderScript {
public:
    static constexpr int kGuideSpheres = 7;
    static constexpr float kGuideRadius = 0.15f;

    // Centres of the guide spheres: the marker and six levels above it. Empty without a marker.
    std::vector<engine::Vec2> GuideSpheres() const;
};

}  // namespace nilo
