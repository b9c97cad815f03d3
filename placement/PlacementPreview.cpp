/*
 * Keeps one faint ghost object per pool height and rebuilds its look every late frame from the
 * platform at the front of that height's queue. OnLateFrame first decides whether anything may
 * show, then walks the pool, fetching each ghost through GhostOf and filling it through CopyLook.
 * Ghosts are made on first need and afterwards only switched on and off.
 */
#include "placement/PlacementPreview.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite_renderer.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/Platform.h"
#include "placement/PlatformPlacerUI.h"

namespace nilo {

NILO_COMPONENT(PlacementPreview) {
    type.Field("placer", &PlacementPreview::placer)
        .Field("strip", &PlacementPreview::strip)
        .Field("opacity", &PlacementPreview::opacity);
}

namespace {

// Copies one of the platform's looks onto the outline's renderer, faint, at the same place relative
// to the platform's origin. `width` > 0 sets a sliced plate's world width.
void CopyLook(const engine::SpriteRenderer* from, engine::SpriteRenderer& to, const engine::Vec3& platformOrigin,
              float opacity, engine::Color colour, float width) {
    // Only this part is hidden; the other half of the ghost can still show.
    if (!from) {
        to.Object().SetActive(false);
        return;
    }
    to.Object().SetActive(true);
    if (to.sprite != from->sprite) to.SetSprite(from->sprite);
    to.drawMode = from->drawMode;
    to.size = from->size;
    // This must follow the size copy, which brings the plate's present width in the strip; the
    // given width then replaces it. At 0 the copied size stands.
    if (width > 0 && from->drawMode != engine::SpriteDrawMode::Simple) to.SetWidth(width);
    to.flipX = from->flipX, to.flipY = from->flipY;
    to.sortingLayer = from->sortingLayer;
    to.sortingOrder = from->sortingOrder;
    colour.a *= opacity;
    to.color = colour;
    // Both places are world positions, so the difference is the look's offset from its platform: a
    // plate at x 102 on a platform at x 100 gets local x 2.
    to.GetTransform().SetLocalPosition(from->GetTransform().Position() - platformOrigin);
    to.GetTransform().SetLocalScale(from->GetTransform().LossyScale());
}

}  // namespace

// The reference points into ghosts_, and adding another ghost may move the elements, so use it
// before asking for a new height.
PlacementPreview::Ghost& PlacementPreview::GhostOf(int height) {
    for (Ghost& g : ghosts_)
        if (g.height == height) return g;
    Ghost g;
    g.height = height;
    engine::SceneObject& root = GetEngine().CreateObject("Preview " + std::to_string(height), &GetTransform());
    g.root = &root;
    g.plate = GetEngine().CreateObject("Plate", &root.GetTransform()).AddComponent<engine::SpriteRenderer>();
    g.picture = GetEngine().CreateObject("Picture", &root.GetTransform()).AddComponent<engine::SpriteRenderer>();
    ghosts_.push_back(g);
    return ghosts_.back();
}

// Switching off the root hides both parts and leaves their own active flags alone.
void PlacementPreview::HideAll() {
    for (Ghost& g : ghosts_)
        if (engine::SceneObject* root = g.root.Get()) root->SetActive(false);
}

void PlacementPreview::OnLateFrame() {
    const PlatformPlacerUI* cursor = placer.Get();
    const ElementSetPlacerUI* offers = strip.Get();
    const engine::SceneObject* stripCamera = offers ? offers->platformCameraGO.Get() : nullptr;
    const bool open = offers && offers->isInited && stripCamera && stripCamera->ActiveInHierarchy();
    const PlatformSet* pool = cursor ? cursor->platformSet.Get() : nullptr;
    if (!open || !pool || !std::isfinite(cursor->currentXPosition)) {
        HideAll();
        return;
    }
    for (const auto& [height, queue] : pool->Entries()) {
        // Asked for before the queue is checked, so a height with an empty queue gets its ghost
        // too and ghosts_ keeps the pool's order.
        Ghost& ghost = GhostOf(height);
        engine::SceneObject* root = ghost.root.Get();
        if (!root) continue;
        const engine::SceneObject* front = queue.empty() ? nullptr : queue.front().Get();
        const Platform* platform = front ? front->GetComponent<Platform>() : nullptr;
        // A row kept out of the strip is not offered, so nothing shows where it would go.
        if (!platform || offers->IsSlotHidden(height)) {
            root->SetActive(false);
            continue;
        }
        root->SetActive(true);
        const engine::Vec3 origin = front->GetTransform().Position();
        // Height 1 lies at the start y and each further height one level up: with start y -3 and
        // level height 2, height 3 lies at 1.
        root->GetTransform().SetPosition({cursor->LayingX(*front, height),
                                          cursor->startPosition.y + cursor->platformLevelHeight * static_cast<float>(height - 1),
                                          cursor->startPosition.z});
        const engine::SpriteRenderer* plate = platform->backgrSprite.Get();
        const engine::SpriteRenderer* picture = platform->mainSprite.Get();
        // While offered, the plate wears its selectable or blocked colour and strip width, so the
        // world colour and startSizeX are passed instead.
        if (engine::SpriteRenderer* to = ghost.plate.Get())
            CopyLook(plate, *to, origin, opacity, platform->defaultBackgrColor, platform->startSizeX);
        // The platform's own picture renderer is disabled while it is on offer; CopyLook does not
        // copy that state, so the ghost still shows the picture.
        if (engine::SpriteRenderer* to = ghost.picture.Get())
            CopyLook(picture, *to, origin, opacity, picture ? picture->color : engine::Color{}, 0);
    }
}

}  // namespace nilo
