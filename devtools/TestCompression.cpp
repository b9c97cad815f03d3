/*
 * Gives the component an empty registration body, with no fields listed.
 */
#include "devtools/TestCompression.h"

#include "engine/core/reflection.h"

namespace nilo {
NILO_COMPONENT(TestCompression) {}
}  // namespace nilo
