#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_assets.h"
#include "engine/render/sprite_mask.h"

namespace engine {

NILO_COMPONENT(SpriteRenderer) {
    type.Base("RendererComponent")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size)
        .Field("maskInteraction", &SpriteRenderer::maskInteraction)
        .CopyAlso([](const SpriteRenderer& src, SpriteRenderer& dst, const CopyMap&) {
            // A sprite set from code (not by name) follows the copy too.
            if (auto shared = src.SharedSprite()) dst.SetSprite(std::move(shared));
        });
}

Transform2D WorldTransform2D(const Transform& t) {
    Vec3 s = t.LossyScale();
    return {t.Position().xy(), t.Rotation(), {s.x, s.y}};
}

Rect TransformedBounds(const Rect& r, const Transform2D& xf) {
    const PointPlacer place(xf);
    Vec2 c[4] = {place({r.x, r.y}), place({r.x + r.w, r.y}), place({r.x, r.y + r.h}), place({r.x + r.w, r.y + r.h})};
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (Vec2 p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

const Sprite* SpriteRenderer::GetSprite() const {
    // Tested before the empty name, so a sprite set from code without a name is still returned. An
    // unknown name leaves resolved_ null, so the library is asked again on each call.
    if (resolved_ && resolvedName_ == sprite) return resolved_.get();
    if (sprite.empty()) return nullptr;
    Resolve(SpritesOf(GetEngine()).Get(sprite));
    resolvedName_ = sprite;
    if (!resolved_ && !reported_) {
        reported_ = true;
        Log::Error("SpriteRenderer on '" + Name() + "': no sprite named '" + sprite + "'");
    }
    return resolved_.get();
}

std::shared_ptr<const Sprite> SpriteRenderer::SharedSprite() const {
    GetSprite();
    return resolved_;
}

void SpriteRenderer::SetSprite(const std::string& name) {
    sprite = name;
    // Lets the new name be reported if it is unknown as well.
    reported_ = false;
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> s) {
    sprite = s ? s->name : std::string();
    Resolve(std::move(s));
    // Matching names make GetSprite return this sprite without asking the library.
    resolvedName_ = sprite;
}

void SpriteRenderer::Resolve(std::shared_ptr<const Sprite> s) const {
    if (s != resolved_) vertexCache_.Clear();
    // Sprites are looked up when their object comes to life (its bounds are asked for at once);
    // room made then keeps the frame it first scrolls into view from allocating.
    if (s) vertexCache_.Reserve(s->mesh.vertices.size());
    resolved_ = std::move(s);
}

Vec2 SpriteRenderer::DrawnSize() const {
    const Sprite* s = GetSprite();
    Vec2 own = s ? s->Size() : Vec2{};
    if (drawMode == SpriteDrawMode::Simple) return own;
    // Each axis falls back by itself: a size of {4, 0} on a 3 by 1 sprite draws 4 by 1.
    return {size.x > 0 ? size.x : own.x, size.y > 0 ? size.y : own.y};
}

void SpriteRenderer::SetWidth(float width) {
    Vec2 now = DrawnSize();
    size = {width, now.y};
}

Rect SpriteRenderer::LocalBounds() const {
    const Sprite* s = GetSprite();
    if (!s) return {};
    return drawMode == SpriteDrawMode::Simple ? s->bounds : SlicedBounds(*s, DrawnSize());
}

static Transform2D Flipped(Transform2D xf, bool flipX, bool flipY) {
    if (flipX) xf.scale.x = -xf.scale.x;
    if (flipY) xf.scale.y = -xf.scale.y;
    return xf;
}

namespace {
// The topmost transform above `t` (itself if it has no parent), and the latest stamp below it.
const Transform& RootOf(const Transform& t, unsigned long long& belowRoot) {
    const Transform* at = &t;
    belowRoot = 0;
    for (; at->Parent(); at = at->Parent()) belowRoot = std::max(belowRoot, at->Version());
    return *at;
}
}  // namespace

bool SpriteRenderer::ShapedAsKept(const Sprite* s) const {
    const BoundsCache& c = boundsCache_;
    return c.known && c.sprite == s && c.flipX == flipX && c.flipY == flipY && c.drawMode == drawMode && c.size == size;
}

Rect SpriteRenderer::Bounds() const {
    // Asked every frame by the cameras and the autoplayer's eye, mostly of things that did not move.
    const Sprite* s = GetSprite();
    unsigned long long belowRoot = 0;
    const Transform& root = RootOf(GetTransform(), belowRoot);
    return BoundsOf(s, root, belowRoot);
}

Rect SpriteRenderer::BoundsOf(const Sprite* s, const Transform& root, unsigned long long belowRoot) const {
    BoundsCache& c = boundsCache_;
    const unsigned long long version = std::max(belowRoot, root.Version());
    if (version <= c.version && ShapedAsKept(s)) return c.box;
    Transform2D xf = Flipped(WorldTransform2D(GetTransform()), flipX, flipY);
    c = {true, version, s, flipX, flipY, drawMode, size,
         s ? TransformedBounds(LocalBounds(), xf) : Rect{xf.position.x, xf.position.y, 0, 0},
         &root, belowRoot, root.LocalPosition().xy(), root.LocalRotation(), root.LocalScale()};
    return c.box;
}

bool SpriteRenderer::BoundsUnlessApart(std::span<const Rect> views, Rect& box) const {
    const Sprite* s = GetSprite();
    if (!s) return false;
    unsigned long long belowRoot = 0;
    const Transform& root = RootOf(GetTransform(), belowRoot);
    const BoundsCache& c = boundsCache_;
    if (root.Version() > c.version && &root == c.root && belowRoot <= c.belowRoot && ShapedAsKept(s) &&
        root.LocalRotation() == c.rootRotation && root.LocalScale() == c.rootScale) {
        // Only the root moved. Below it every world point is the same sum with the root's position,
        // so the box moved by the root's step, give or take the rounding of those sums: a few steps
        // of the float grid at the size of the numbers, far inside this margin.
        const Vec2 step = root.LocalPosition().xy() - c.rootAt;
        const float size = std::max({std::fabs(c.box.x), std::fabs(c.box.y), std::fabs(c.box.x + c.box.w),
                                     std::fabs(c.box.y + c.box.h), std::fabs(step.x), std::fabs(step.y)});
        const float margin = 1e-3f + size * 1e-5f;
        const Rect slid{c.box.x + step.x - margin, c.box.y + step.y - margin, c.box.w + 2 * margin,
                        c.box.h + 2 * margin};
        bool near = false;
        for (const Rect& view : views) near = near || Overlaps(slid, view);
        if (!near) return false;
    }
    box = BoundsOf(s, root, belowRoot);
    return true;
}

void SpriteRenderer::Draw(Renderer& renderer) {
    const Sprite* s = GetSprite();
    if (!s || color.a <= 0) return;
    bool masked = false;
    if (maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
        SpriteMask* mask = Object().GetComponentInParent<SpriteMask>();
        if (mask && mask->IsActiveAndEnabled()) {
            renderer.PushClip(mask->Bounds());
            // Remembers the push, so that PopClip runs only when there was one.
            masked = true;
        }
    }
    Transform2D xf = Flipped(WorldTransform2D(GetTransform()), flipX, flipY);
    if (drawMode == SpriteDrawMode::Simple) renderer.DrawSprite(*s, xf, color, &vertexCache_);
    else renderer.DrawSpriteSliced(*s, DrawnSize(), xf, color, &vertexCache_);
    if (masked) renderer.PopClip();
}

}  // namespace engine
