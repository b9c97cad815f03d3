#pragma once
// Base of what the interface draws in a UIRect: a colour, whether it catches taps, and the draw
// call the interface pass makes, in screen pixels (origin lower-left, y up).
#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/render/render_types.h"

namespace engine {

class Renderer;

struct UIDrawContext {
    Rect pixels;        // the element's rectangle on screen
    float scale = 1;    // screen pixels per virtual unit
    Color tint{1, 1, 1, 1};  // groups' alpha and a button's state, multiplied into the colour
    Transform2D transform;   // from `pixels` to the screen: the element's scale and turn (UIRect::PixelTransform)
};

// `inner`, then `outer`: scales multiply, angles add, the origin goes through both (exact unless a
// non-uniform scale meets a turn).
Transform2D Chain(const Transform2D& inner, const Transform2D& outer);

class UIGraphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    virtual void Draw(Renderer& renderer, const UIDrawContext& context) = 0;
};

}  // namespace engine
