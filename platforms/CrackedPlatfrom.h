#pragma once
// A platform that starts to crack a moment after the heroine lands on it (from above or level with
// it, never from below) and is whole again at the next respawn or when it goes back to the pool.
#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {
class Animator;
}

namespace nilo {

class CrackedPlatfrom : public engine::Component {
public:
    // Designer-set.
    engine::Ref<engine::Animator> animator;
    float shakeDelay = 0.1f;

    void StartShake();

    void OnCreate() override;
    void OnFirstActive() override;
    void OnDisabled() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ResetShake();
    void OnOffsetHandler(float offset);
    void OnNewStartHandler(engine::Vec3 newStart, int height);
    void OnPoolChangedHandler(int height);
    void SetShaking(bool shaking);

    engine::Subscription pooled_;
    engine::Subscription newStart_;
    engine::Subscription offset_;
};

}  // namespace nilo
