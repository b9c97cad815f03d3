#pragma once
// What the screen shows in one frame, as a person looking at it would see it: every sprite and
// skeleton the level camera and the strip camera draw, with its look (the sprite's or skeleton's
// name), where and how big it is drawn, its tint and fade, its tilt and whether it is mirrored.
// Taken once a frame in one pass over what the draw pass would draw; everything the autoplayer
// asks about the world it then answers from this picture.
#include <string_view>
#include <vector>

#include "engine/core/vec.h"

namespace engine {
class Camera;
class Engine;
class SceneObject;
}  // namespace engine

namespace nilo {

struct DrawnThing {
    std::string_view look;  // the sprite's or the skeleton's name
    engine::Rect box;       // the drawn bounds, in the world units of the camera that shows it
    engine::Color color;    // tint; a fading thing has a falling alpha
    float rotation = 0;     // tilt in degrees
    bool mirrored = false;  // drawn flipped left to right
    // Which thing it is, only so that the eye can follow it from one frame to the next.
    const engine::SceneObject* identity = nullptr;
};

class ScreenPicture {
public:
    // Looks at the screen anew. The views are empty while their camera is not on screen.
    void Take(engine::Engine& engine);

    // Game seconds since the scene was loaded: a level is seen on its own clock, however long the
    // game ran before it.
    double Time() const { return time_; }
    bool LevelShown() const { return level_ != nullptr; }
    bool StripShown() const { return strip_ != nullptr; }
    // The world the level camera shows, and the rectangle it covers.
    const std::vector<DrawnThing>& Level() const { return inLevel_; }
    const engine::Rect& LevelSeen() const { return levelSeen_; }
    // What the strip camera shows: the offers and the strip's own dressing.
    const std::vector<DrawnThing>& Strip() const { return inStrip_; }
    // The screen pixel at which the strip shows a point of its own world: where a finger goes.
    engine::Vec2 StripToScreen(engine::Vec2 stripPoint) const;

private:
    double time_ = 0;
    engine::Camera* level_ = nullptr;  // valid for the frame the picture was taken in
    engine::Camera* strip_ = nullptr;
    engine::Rect levelSeen_;
    std::vector<DrawnThing> inLevel_;
    std::vector<DrawnThing> inStrip_;
};

}  // namespace nilo
