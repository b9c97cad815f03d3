#include "scenes/_TestTextures1.h"

#include "engine/core/reflection.h"

namespace nilo {
NILO_COMPONENT(_TestTextures1) {}
}  // namespace nilo
