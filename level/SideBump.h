#pragma once
// Shows that a side stopped her. Nilo keeps her x while the world scrolls toward her, so a raised
// block or platform she runs or jumps into carries her back at the world's pace until she is over
// it or falls; nothing else moves her. Without a sign the player saw her slide back for no reason.
// The moment her front meets a side (a face of solid ground turned toward her, within `reach`), this
// object moves to the point where she meets it, plays its mark (a short starburst that scrolls on
// with the side) and raises
// `OnBumped`, on which the level's sound plays a bump. Once per contact: the mark comes again only
// after she has been clear of every side for a step.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {
class Animator;
}

namespace nilo {

class PlatformerCharacter2D;

class SideBump : public engine::Component {
public:
    // Designer-set.
    engine::Ref<PlatformerCharacter2D> nilo;  // else the one in the level
    engine::Ref<engine::Animator> markAnimator;  // plays "Bump"; may be empty
    engine::LayerMaskField layers;              // what stops her (the ground's layer)
    float reach = 0.05f;                        // units beyond her front that count as touching

    engine::Event<engine::Vec3> OnBumped;  // where she met the side

    bool Pressed() const { return pressed_; }

    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    // The point of the side her front touches, if any.
    bool SideAhead(engine::Vec3& at) const;
    bool WorldMoving() const;

    bool pressed_ = false;
};

}  // namespace nilo
