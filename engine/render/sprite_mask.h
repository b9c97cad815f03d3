#pragma once
// A rectangular mask: sprite renderers on this object or below it whose mask interaction is
// "visible inside mask" draw only inside the mask's world box. The box is the named sprite's
// bounds, or `size` around the object when no sprite is named.
#include <string>

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {

struct Sprite;

class SpriteMask : public Component {
public:
    std::string sprite;
    Vec2 size{1, 1};

    void SetSprite(const std::string& name) { sprite = name; }
    const Sprite* GetSprite() const;
    Rect Bounds() const;
};

}  // namespace engine
