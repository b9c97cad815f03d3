#pragma once
// A platform that wobbles while the heroine stands on it: its trigger drives the animation bool
// "isShaking".
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace nilo {

class BasicPlatform : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // designer-set

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SetShaking(bool shaking);
};

}  // namespace nilo
