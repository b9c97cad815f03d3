#include "devtools/TesterMode.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(TesterMode) {}

void TesterMode::OnCreate() { GetEngine().Destroy(this); }

void TesterMode::OnDestroyed() {
    if (singleton == this) singleton = nullptr;
}

}  // namespace nilo
