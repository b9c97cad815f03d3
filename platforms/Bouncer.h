#pragma once
// One of a tornado's two bouncers: the heroine running into it is kicked left or right, the
// direction alternating between every bouncer of the level.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class PlatformerCharacter2D;

class Bouncer : public engine::Component {
public:
    static inline engine::Ref<PlatformerCharacter2D> character;
    // The direction of the next kick, shared by all bouncers; set back to true at every death and
    // when the level is left.
    static inline bool isRightOriented = true;
    // Fractions of the heroine's maximum speed.
    static constexpr float kLeftKick = -0.75f;
    static constexpr float kRightKick = 0.67f;

    void OnCreate() override;
    void OnDestroyed() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace nilo
