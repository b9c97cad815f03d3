#pragma once
// The comic transition that carries an intro's pages into the level; while one is present the level
// manager waits for it instead of starting on its own.
#include "engine/core/component.h"

namespace nilo {

class _TestTextures1 : public engine::Component {};

}  // namespace nilo
