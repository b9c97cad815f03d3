#pragma once
// Ties the backdrop's speed to the level's: `speedCoef` × LevelSpeed now and whenever the level
// speed changes (a speed boost hurries the backdrop too).
#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"

namespace nilo {

class Parallax;

class ParallaxSpeedSetter : public engine::Component {
public:
    // Designer-set.
    engine::Ref<Parallax> parallax;
    float speedCoef = -0.3f;

    void OnFirstActive() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnLevelSpeedChanged(float speed);
    void Listen();
    bool started_ = false;
    engine::Subscription speedChanged_;
};

}  // namespace nilo
