/*
 * Draws a double rounded outline around the plate of the offer held in offer_. Bounds and Draw
 * both take their rectangle from Frame, which measures the plate anew on each call, so the outline
 * follows a moving offer with no stored size to refresh.
 */
#include "placement/OfferHighlight.h"

#include "engine/core/reflection.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "placement/Platform.h"

namespace nilo {

NILO_COMPONENT(OfferHighlight) {
    type.Base("RendererComponent")
        .Field("color", &OfferHighlight::color)
        .Field("lineWidth", &OfferHighlight::lineWidth)
        .Field("margin", &OfferHighlight::margin);
}

// An inactive offer counts as none, and out stays unwritten on false. With margin 0.12 a plate 2
// wide gives a frame 2.24 wide.
bool OfferHighlight::Frame(engine::Rect& out) const {
    engine::SceneObject* offer = offer_.Get();
    if (!offer || !offer->ActiveInHierarchy()) return false;
    const Platform* platform = offer->GetComponent<Platform>();
    const engine::SpriteRenderer* plate = platform ? platform->backgrSprite.Get() : nullptr;
    if (!plate) return false;
    const engine::Rect b = plate->Bounds();
    out = {b.x - margin, b.y - margin, b.w + 2 * margin, b.h + 2 * margin};
    return true;
}

engine::Rect OfferHighlight::Bounds() const {
    engine::Rect r;
    if (!Frame(r)) return {GetTransform().Position().x, GetTransform().Position().y, 0, 0};
    return r;
}

void OfferHighlight::Draw(engine::Renderer& renderer) {
    engine::Rect r;
    if (!Frame(r)) return;
    // The rectangle is already in world units, so this object's own transform is not applied.
    const engine::Transform2D world;
    // A dark line outside the gold one, so it reads on the green and the red plates alike.
    renderer.OutlineRoundedRect({r.x - lineWidth, r.y - lineWidth, r.w + 2 * lineWidth, r.h + 2 * lineWidth},
                                0.2f + lineWidth, lineWidth * 0.8f, world, {0.05f, 0.04f, 0.1f, 0.85f});
    renderer.OutlineRoundedRect(r, 0.2f, lineWidth, world, color);
}

}  // namespace nilo
