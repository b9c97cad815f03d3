#pragma once
// A vector sprite written as an SVG document, shape for shape, so the scalable icon and the
// pictures the game's renderer makes from the same definition agree.
#include <string>

#include "engine/render/sprite.h"

namespace nilo_icon {

// The square [-halfExtent, halfExtent]² of the sprite's units becomes a pixels × pixels picture.
std::string SpriteToSvg(const engine::Sprite& sprite, float halfExtent, int pixels);

}  // namespace nilo_icon
