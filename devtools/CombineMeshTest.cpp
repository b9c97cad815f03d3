#include "devtools/CombineMeshTest.h"

#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace nilo {

NILO_COMPONENT(CombineMeshTest) {}

// Our pictures turn only in their own plane: the turn about the vertical axis becomes one in it.
void CombineMeshTest::OnFrame() { GetTransform().SetLocalRotation(GetTransform().LocalRotation() + 1); }

}  // namespace nilo
