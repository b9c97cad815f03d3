#pragma once
// Chooses which of the six skeletal animations plays from the parameters the controller sends.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {
class SkeletonAnimation;
class Animator;
}  // namespace engine

namespace nilo {

class PlatformerCharacter2D;

class BoneAnimation : public engine::Component {
public:
    bool ground = false;
    bool slip = false;
    bool glue = false;
    float vSpeed = 0;
    bool isIdle = false;
    bool isForceFall = false;

    engine::Event<> OnJumped;
    engine::Event<> OnLanded;
    engine::Event<> OnSlipped;

    void SetBool(const std::string& variableName, bool value);
    void SetFloat(const std::string& variableName, float value);
    engine::SkeletonAnimation* Player() const { return dragonAnimation.Get(); }

    void OnFirstActive() override;

private:
    void UpdateState();
    engine::Ref<engine::SkeletonAnimation> dragonAnimation;
};

// A dust puff at Nilo's feet when she takes off (isJump) or lands.
class DustAnimation : public engine::Component {
public:
    engine::Ref<engine::Animator> leftLegAnimator;
    engine::Ref<engine::Animator> rightLegAnimator;
    engine::Ref<BoneAnimation> niloAnimator;
    engine::Ref<PlatformerCharacter2D> nilo;
    bool isJump = true;
    engine::LayerMaskField layers;
    engine::Vec3 offset{0, -0.4f, 0};

    void EmitPuffs();
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Subscription takeOffOrLanding_;
};

}  // namespace nilo
