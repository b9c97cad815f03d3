#pragma once
// Where an interface element sits, in virtual units of its canvas, relative to its parent's
// rectangle: anchors (0..1 of the parent; equal anchors pin a point, different ones stretch), the
// pivot (0..1 of its own size), the pivot's offset from the anchors, and the size beyond what the
// anchors span. A rectangle on the Canvas object itself is the whole canvas.
// The layout ignores the object's scale and rotation; they turn and grow the element as drawn and
// tapped (see PixelTransform), about its pivot, so a pulse or a spin does not move its neighbours.
#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/input/screen_placed.h"
#include "engine/render/render_types.h"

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
    // From the laid-out PixelRect to where the element is drawn: its own scale (x, y) and rotation
    // and those of the elements above it, each about its own pivot. Identity unless one of them is
    // scaled or turned. Exact for uniform scales and for unturned ones; a non-uniform scale under a
    // turned parent is approximated (scales multiply, angles add).
    Transform2D PixelTransform() const;
    // Screen pixels, y down (pointer coordinates): is the point inside the element as drawn?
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
