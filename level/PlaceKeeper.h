#pragma once
// Brings Nilo back to her place after a push. The world scrolls toward her and she is meant to stay
// at one x; a raised platform's side, a tornado, the ice or a teleport moves her off it, and without
// this she would drift over a run and every later timing would shift. While she stands on open
// ground (grounded, free to jump, the world moving) she eases back toward the x she started at, most
// of the way within about a second. She is moved by her velocity only, set through the character's
// own operation, so walls still stop her and a wall she does not jump still pushes her off the left
// edge.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class PlatformerCharacter2D;

class PlaceKeeper : public engine::Component {
public:
    // Designer-set.
    float easeTime = 0.35f;  // seconds; the gap shrinks by e each easeTime (about 95 % in 1 s)
    float maxSpeed = 3;      // units per second she may walk back at
    float tolerance = 0.02f; // units; closer than this she simply stays

    float HomeX() const { return homeX_; }

    void OnFirstActive() override;
    void OnPhysicsStep() override;

private:
    bool OnOpenGround() const;

    engine::Ref<PlatformerCharacter2D> character_;
    float homeX_ = 0;
    bool easing_ = false;
};

}  // namespace nilo
