#pragma once
// Ice (slippery) or glue (sticky) under the heroine: while she is on it she moves at `speed` and
// cannot jump; leaving it past its start gives her back the speed she came with, and the platform
// stays inert until the next respawn or until it is handed back to the pool for another use.
#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"

namespace nilo {

class PlatformerCharacter2D;

class IcePlatfroms : public engine::Component {
public:
    // Designer-set.
    float speed = 5;
    bool isSlippery = true;

    bool isLeft = false;
    static inline engine::Ref<PlatformerCharacter2D> character;
    float startSpeed = 0;
    static constexpr float xDelta = 0.5f;

    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroyed() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void OnRespawnHandler();
    void OnPoolChangedHandler(int);
    bool IsOnIce(const engine::Collider& other) const;
    void ReleaseCharacter(PlatformerCharacter2D& who) const;

    engine::Subscription respawn_;
    engine::Subscription pooled_;
};

}  // namespace nilo
