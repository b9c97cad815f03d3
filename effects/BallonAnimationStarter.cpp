/*
 * Triggers the animator's "Start" once, after a delay settled on first activation.
 */
#include "effects/BallonAnimationStarter.h"

#include <cstdint>

#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"

namespace nilo {

NILO_COMPONENT(BallonAnimationStarter) {
    type.Field("startDelay", &BallonAnimationStarter::startDelay)
        .Field("anim", &BallonAnimationStarter::anim)
        .Field("isRandomStart", &BallonAnimationStarter::isRandomStart);
}

void BallonAnimationStarter::OnFirstActive() {
    if (!anim) anim = GetComponent<engine::Animator>();
    if (isRandomStart) {
        // The x position is cut to a whole number, so balloons at 3.2 and 3.9 share one delay. The
        // step through int keeps negative positions defined, which a direct float-to-unsigned cast
        // would not.
        engine::Random random(static_cast<std::uint32_t>(static_cast<int>(GetTransform().Position().x)));
        startDelay = random.Range(0.0f, 1.0f);
    }
    Invoke([this] {
        if (engine::Animator* a = anim.Get()) a->SetTrigger("Start");
    }, startDelay);
}

}  // namespace nilo
