#pragma once
// The follower's zone: when the character enters it, the follower ("Tornado!") plays its approach;
// when she leaves, it backs off along the same path.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class ClipPlayer;
}

namespace nilo {

class FollowerEffectMover : public engine::Component {
public:
    static inline engine::Event<> OnFollwerShow;
    static inline const char* const kApproachClip = "FoillowerMove";

    engine::Ref<engine::ClipPlayer> anim;  // designer-set, else the one on this object or below

    void OnFirstActive() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace nilo
