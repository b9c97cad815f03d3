#include "placement/PlatformReuser.h"

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "placement/Platform.h"
#include "level/PlatformSet.h"

namespace nilo {

NILO_COMPONENT(PlatformReuser) {}

void PlatformReuser::OnFirstActive() {
    platformSet.Take(LevelManager::Find(GetEngine()));
}

void PlatformReuser::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& o = other.Object();
    if (o.Tag() != GlobalParams::TAG_PLATFORMS) return;
    Platform* p = o.GetComponent<Platform>();
    if (!p) return;
    p->IsSelectable(true);
    p->isMoving = false;
    p->SetState(false);
    // Not moved: it waits here until it reaches the front of its queue and the strip shows it.
    if (platformSet) platformSet->AddOneElementToList(&o, p->height);
}

}  // namespace nilo
