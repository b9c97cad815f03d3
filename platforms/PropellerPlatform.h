#pragma once
// An updraft: while the heroine is inside, an upward force holds her up (and she cannot jump).
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class PlatformerCharacter2D;

class PropellerPlatform : public engine::Component {
public:
    float deacceleration = 5;  // designer-set: the upward force while inside
    static inline engine::Ref<PlatformerCharacter2D> character;

    void OnCreate() override;
    void OnDestroyed() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace nilo
