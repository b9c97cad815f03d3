#pragma once
// The tornado: once the heroine is inside, its two bouncers kick her back and forth, jumping is barred
// for a while and a slow-down inside it slows the world; on leaving she is thrown on with a damped,
// lifted velocity.
#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace nilo {

class Bouncer;
class PlatformerCharacter2D;
class SpeedBoosts;

class BouncerPlatform : public engine::Component {
public:
    // Designer-set.
    engine::Ref<engine::Animator> tornadoAnimation;
    engine::Ref<Bouncer> bouncer1;
    engine::Ref<Bouncer> bouncer2;
    engine::Ref<SpeedBoosts> slowDown;

    static inline engine::Ref<PlatformerCharacter2D> character;

    static constexpr float kBouncersDelay = 0.3f;
    static constexpr float kNoJumpTime = 1.3f;
    static constexpr float kExitCoefX = 0.7f;
    static constexpr float kExitCoefY = 1.1f;

    void Enable();
    void EnableJump();

    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroyed() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void ResetHandler(bool isObstacle);
    void SetBouncersActive(bool active);

    engine::RoutineHandle enableCall_;
    engine::Subscription playerDie_;
};

}  // namespace nilo
