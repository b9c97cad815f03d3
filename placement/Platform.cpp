#include "placement/Platform.h"

#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(Platform) { type.Base("MovableObject").Field("height", &Platform::height); }

}  // namespace nilo
