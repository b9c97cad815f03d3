#pragma once
// Where an interface element sits, in virtual units of its canvas, relative to its parent's
// rectangle: anchors (0..1 of the parent; equal anchors pin a point, different ones stretch), the
// pivot (0..1 of its own size), the pivot's offset from the anchors, and the size beyond what the
// anchors span. A rectangle on the Canvas object itself is the whole canvas.
#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/input/screen_placed.h"

namespace engine {

class UIRect : public Component, public ScreenPlaced {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // In virtual units of the canvas: origin at its lower-left corner, y up.
    Rect CanvasRect() const;
    // In screen pixels, origin at the lower-left corner, y up (the renderer's screen space).
    Rect PixelRect() const;
    // Screen pixels, y down (pointer coordinates): is the point inside?
    bool ContainsScreenPoint(Vec2 screen) const;
    Vec2 Size() const {
        Rect r = CanvasRect();
        return {r.w, r.h};
    }
    // Keeps the pivot where it is and makes the rectangle this size (anchors stay).
    void SetSize(Vec2 size);

    bool ScreenCentre(Vec2& out) const override;
};

}  // namespace engine
