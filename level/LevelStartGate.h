#pragma once
// A part of a level scene that starts the run itself once it is done (the comic transition) derives
// from this. While one stands in the scene, the level manager leaves the start to it instead of
// starting after its own short delay.
#include "engine/core/component.h"

namespace nilo {

class LevelStartGate : public engine::Component {};

}  // namespace nilo
