#pragma once
// Snow falling slowly past the camera: the object drifts down and left at a steady pace in game time
// (it stops while the game is paused) and wraps within one tile, so a 2 x 2 block of the same tile
// under it fills the view for ever. Scenery only: nothing in play touches it.
#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace nilo {

class SnowDrift : public engine::Component {
public:
    float fallSpeed = 0.35f;              // units a second, down
    float windSpeed = 0.6f;               // units a second, to the left
    engine::Vec2 tileSize{32.0f, 12.0f};  // the pattern repeats at this step

    // Where the drift stands `seconds` after it stood at `start` (both in the tile's frame).
    engine::Vec2 Wrapped(engine::Vec2 start, float seconds) const;

    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Vec2 origin_;   // local position at creation: the drift wraps back to it
    engine::Vec2 offset_;   // how far it has drifted, within one tile
};

}  // namespace nilo
