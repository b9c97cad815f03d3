#pragma once
// What the autoplayer makes of one screen picture: where the heroine is and how she moves, the
// ground ahead by its looks, thorns, snowflakes, and the strip's offers, free (green) or blocked
// (red), their row told by their place in the strip. Speeds come from how things moved since the
// last pictures; while a teleport hides her, she stands at the exit mark she will come out of.
#include <utility>
#include <vector>

#include "engine/core/vec.h"

namespace engine {
class SceneObject;
}

namespace nilo {

class ScreenPicture;

struct LevelSight {
    struct Piece {
        engine::Rect box;  // as drawn
        const engine::SceneObject* identity = nullptr;
        bool cracked = false;   // cracked stone: it gives way soon after she lands
        bool slippery = false;  // ice or glue: no jumping from it
        bool scenery = false;   // ground the placement cursor does not know (ledges, pads)
        bool fixed = false;     // the level's own ground: the cursor skips it to its far edge
    };
    struct Offer {
        int height = 0;
        bool selectable = false;
        bool slippery = false;  // ice or glue
        engine::Vec2 screen;  // where to tap
        const engine::SceneObject* identity = nullptr;
    };

    engine::Vec2 heroine;  // her centre
    engine::Vec2 velocity;    // over the last frames: turns at once with a kick, but shakes with her stride
    float drift = 0;          // her steady sideways speed, as when ice carries her ahead
    float feet = 0;
    float front = 0;  // her right side
    bool grounded = false;
    bool canJump = true;      // not on ice or glue, not in an updraft
    bool hidden = false;      // a teleport has taken her: the heroine stands for its exit mark
    bool inTornado = false;
    bool facingRight = true;  // a bouncer's kick turns her the way it throws her
    float worldSpeed = 0;     // how fast the world comes at her
    std::vector<Piece> ground;
    std::vector<engine::Rect> deadly;
    std::vector<engine::Vec2> flakes;
    std::vector<Offer> offers;
    bool stripOpen = false;

    // Back to a sight of nothing, keeping the lists' room: a reader fills one sight every frame.
    void Clear();
};

// Reads pictures one frame after another; it remembers what it needs to judge movement.
class SightReader {
public:
    // False while the level is not on screen.
    bool Read(const ScreenPicture& picture, LevelSight& sight);

private:
    struct Motion {
        float dt = 0, worldShift = 0, herDx = 0, herDy = 0;
    };
    void ReadStrip(const ScreenPicture& picture, LevelSight& sight);
    // The strip's row of a slot at this height in the strip's picture.
    int RowAt(float y);

    bool seenBefore_ = false;
    double lastTime_ = 0;
    engine::Vec2 lastHeroine_;
    engine::Vec2 lastSeenAt_;  // where she was last drawn, for the teleport that took her
    float lastBottom_ = 0;
    float lastFace_ = 0;
    bool headKnown_ = false;
    float headAbove_ = 0;  // her head above her centre, measured once while she stands
    // Where each piece of ground was drawn, by identity (sorted, one entry each), in this picture and
    // the last: kept lists, so a frame's reading allocates nothing once they have grown.
    struct PieceX {
        const engine::SceneObject* identity = nullptr;
        size_t order = 0;  // drawn this many pieces after the first
        float x = 0;
    };
    std::vector<PieceX> lastPieceX_;
    std::vector<PieceX> pieceX_;
    std::vector<float> shifts_;
    std::vector<engine::Rect> exitMarks_, pads_, updrafts_, tornadoes_;
    std::vector<Motion> recent_;  // the last kDriftFrames, oldest first; a few, so dropping the oldest is cheap
    // The strip's rows: the lowest slot seen is row 1, the closest two slots give the pitch.
    float lowestSlot_ = 1e9f;
    float slotPitch_ = 0;
};

}  // namespace nilo
