/*
 * Looks the mask's sprite up by name on each call and provides the box SpriteRenderer::Draw clips
 * to.
 */
#include "engine/render/sprite_mask.h"

#include "engine/core/reflection.h"
#include "engine/render/sprite_assets.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

NILO_COMPONENT(SpriteMask) { type.Field("sprite", &SpriteMask::sprite).Field("size", &SpriteMask::size); }

const Sprite* SpriteMask::GetSprite() const { return sprite.empty() ? nullptr : SpritesOf(GetEngine()).Find(sprite); }

Rect SpriteMask::Bounds() const {
    Transform2D xf = WorldTransform2D(GetTransform());
    const Sprite* s = GetSprite();
    // An unknown name also falls back to `size`: {2, 1} gives {-1, -0.5, 2, 1}.
    Rect local = s ? s->bounds : Rect{-size.x / 2, -size.y / 2, size.x, size.y};
    return TransformedBounds(local, xf);
}

}  // namespace engine
