#pragma once
// Sets the level camera beside the selection strip instead of under it: the strip camera gets a
// column at the right edge just wide enough for the strip, the level camera the rest of the screen,
// with its left edge at a fixed world x so that Nilo keeps her place on every screen shape and all
// the width a wider screen adds goes to the terrain ahead of her. While the strip is closed (the
// finish is in the placement zone) its column stays, empty in the strip's colour, so the view does
// not jump at the end of a level; a resized window (or full screen) is framed anew.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/render_types.h"

namespace engine {
class Camera;
}

namespace nilo {

class LevelViewFraming : public engine::Component {
public:
    engine::Ref<engine::Camera> levelCamera;     // designer-set; this object's camera when empty
    engine::Ref<engine::Camera> platformCamera;  // designer-set; any other camera when empty
    float stripWidth = 4.7f;   // world units of the strip the strip camera's column shows
    float viewLeft = -8.9f;    // world x at the level view's left edge

    // The share of the screen width the strip's column takes, open or closed.
    float StripShare() const { return stripShare_; }

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Frame();

    engine::PixelSize framedSize_;
    float stripShare_ = 0;
};

}  // namespace nilo
