/*
 * Draws one image from a list with a seeded generator and gives it to both a sprite renderer and
 * its mask.
 */
#include "placement/RandomSpriteSelector.h"

#include "engine/core/reflection.h"
#include "engine/math/random.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"

namespace nilo {

NILO_COMPONENT(RandomSpriteSelector) {
    type.Field("sprites", &RandomSpriteSelector::sprites)
        .Field("sprite", &RandomSpriteSelector::sprite)
        .Field("mask", &RandomSpriteSelector::mask);
}

void RandomSpriteSelector::OnCreate() {
    seed += 2;
    // A mask already set is kept; otherwise the one on the renderer's own object is taken, if
    // there is one.
    if (!mask)
        if (engine::SpriteRenderer* s = sprite.Get()) mask = s->GetComponent<engine::SpriteMask>();
    StartRoutine(ChangeSpriteToRandom());
}

engine::Routine RandomSpriteSelector::ChangeSpriteToRandom() {
    // Seeded by the count of selectors made so far: the same dressing in every run.
    engine::Random random(static_cast<std::uint32_t>(seed));
    // An empty list leaves renderer and mask as they were.
    if (!sprites.empty()) {
        const std::string& chosen = sprites[static_cast<size_t>(random.Range(0, static_cast<int>(sprites.size())))];
        if (engine::SpriteRenderer* s = sprite.Get()) s->SetSprite(chosen);
        // Same image as the renderer, so the mask's shape matches the picture.
        if (engine::SpriteMask* m = mask.Get()) m->SetSprite(chosen);
    }
    co_await engine::NextFrame();
}

}  // namespace nilo
