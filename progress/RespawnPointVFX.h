#pragma once
// The checkpoint's lantern: it lights up when the character reaches the checkpoint and stays lit.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace nilo {

class RespawnPointVFX : public engine::Component {
public:
    engine::Ref<engine::Animator> animatior;  // designer-set, else the one on this object or below

    void OnFirstActive() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace nilo
