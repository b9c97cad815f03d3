#pragma once
// A teleport: the heroine who crosses it from above disappears when she leaves its trigger and
// reappears half a second (game time) later at `destination` with a small upward push.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
}

namespace nilo {

class PlatformerCharacter2D;

class TeleportPlatform : public engine::Component {
public:
    // Designer-set.
    engine::Ref<engine::SceneObject> destination;
    float afterTeleportForce = 0.1f;

    static inline engine::Ref<PlatformerCharacter2D> character;
    bool isActivated = false;
    engine::Event<> OnTeleported;
    engine::Event<> OnTeleportEntered;

    static constexpr float kHiddenTime = 0.5f;

    void Teleport();

    void OnCreate() override;
    void OnDestroyed() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool isSending_ = false;  // she is hidden and the send to the destination is pending
};

}  // namespace nilo
