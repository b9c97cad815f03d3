#include "platforms/TeleportPlatform.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "platforms/SharedCharacter.h"
#include "platforms/PlatformCue.h"

namespace nilo {

NILO_COMPONENT(TeleportPlatform) {
    type.Field("destination", &TeleportPlatform::destination)
        .Field("afterTeleportForce", &TeleportPlatform::afterTeleportForce);
}

void TeleportPlatform::OnCreate() {
    SharedCharacter(character, GetEngine());
    // A teleport that leads nowhere does not belong in the level.
    if (!destination) GetEngine().Destroy(&Object());
}

void TeleportPlatform::OnDestroyed() {
    // A teleport taken away while it hides her must not keep her so. Armed from above but not yet
    // left, she is still in plain sight and stays where she is.
    if (isSending_ && destination) Teleport();
    character.Reset();
}

void TeleportPlatform::OnTriggerEnter(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER) return;
    const engine::Vec3 who = other.Object().GetTransform().Position();
    const engine::Vec3 pad = GetTransform().Position();
    if (who.y >= pad.y && who.x >= pad.x) isActivated = true;
}

void TeleportPlatform::OnTriggerExit(engine::Collider& other) {
    if (other.Object().Tag() != GlobalParams::TAG_PLAYER || !isActivated) return;
    PlatformerCharacter2D* who = SharedCharacter(character, GetEngine());
    if (!who) return;
    OnTeleportEntered.Raise();
    PlatformCue::Raise("teleport in", GetTransform().Position());
    who->Object().SetActive(false);
    isSending_ = true;
    Invoke([this] { Teleport(); }, kHiddenTime);
}

void TeleportPlatform::Teleport() {
    if (!isActivated) return;
    PlatformerCharacter2D* who = SharedCharacter(character, GetEngine());
    OnTeleported.Raise();
    const engine::SceneObject* arrival = destination.Get();
    PlatformCue::Raise("teleport out", arrival ? arrival->GetTransform().Position() : GetTransform().Position());
    if (who) {
        who->Object().SetActive(true);
        who->ResetVelocity(true);
        who->AddVerticalVelocity(afterTeleportForce);
        if (engine::SceneObject* to = destination.Get()) {
            // The body takes the moved transform before the next physics step.
            engine::Transform& t = who->GetTransform();
            const engine::Vec3 target = to->GetTransform().Position();
            t.SetPosition({target.x, target.y, t.Position().z});
        }
    }
    isActivated = false;
    isSending_ = false;
}

}  // namespace nilo
