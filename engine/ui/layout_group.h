#pragma once
// Lays the active children of a UIRect out in a row or a column, in sibling order, each at its own
// size, with padding inside the parent and spacing between. Inactive children take no place.
// The interface pass lays out before taps are routed and before drawing, parents first.
#include "engine/core/component.h"

namespace engine {

class UIRect;

enum class LayoutAlign { Start = 0, Center = 1, End = 2 };  // across the row: top/left first

class LayoutGroup : public Component {
public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    LayoutAlign childAlignment = LayoutAlign::Start;

    // Places the children now. Children without a UIRect are left alone.
    void Apply();

protected:
    virtual bool Horizontal() const = 0;
};

class HorizontalLayout : public LayoutGroup {
protected:
    bool Horizontal() const override { return true; }
};

class VerticalLayout : public LayoutGroup {
protected:
    bool Horizontal() const override { return false; }
};

}  // namespace engine
