#pragma once
// Draws a sprite (by name from the assets' sprite files) at its object's transform, tinted, in
// simple mode (the sprite's own size) or nine-slice mode (a set size; corners keep their shape).
#include <memory>
#include <span>
#include <string>

#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_vertex_cache.h"

namespace engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };  // Tiled draws as Sliced
enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1 };

class SpriteRenderer : public RendererComponent {
public:
    std::string sprite;  // name in the sprite library
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size;  // drawn size in Sliced mode; (0, 0) takes the sprite's own
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // nullptr when the name is empty or unknown (then nothing is drawn, and an unknown name is
    // reported once).
    const Sprite* GetSprite() const;
    std::shared_ptr<const Sprite> SharedSprite() const;
    void SetSprite(const std::string& name);
    void SetSprite(std::shared_ptr<const Sprite> s);

    // The size drawn, in the object's local units: the sprite's own in Simple mode, `size` sliced.
    Vec2 DrawnSize() const;
    void SetSize(Vec2 newSize) { size = newSize; }
    // Width of the sliced size, keeping its height (the strip's plates).
    void SetWidth(float width);
    float Width() const { return DrawnSize().x; }
    // Bounds before the transform, relative to the object's position.
    Rect LocalBounds() const;

    Rect Bounds() const override;
    // Bounds() into `box`, unless they surely lie apart from every one of `views` or there is no
    // sprite to draw (then false). Cheaper than Bounds() for a sprite that only slid with its root
    // since its bounds were last worked out, as the scrolling world slides: the kept box is slid as
    // far and tested with room for rounding.
    bool BoundsUnlessApart(std::span<const Rect> views, Rect& box) const;
    void Draw(Renderer& renderer) override;

private:
    void Resolve(std::shared_ptr<const Sprite> s) const;

    mutable std::shared_ptr<const Sprite> resolved_;
    mutable std::string resolvedName_;
    mutable bool reported_ = false;
    // Follows resolved_: cleared whenever another sprite takes its place.
    mutable SpriteVertexCache vertexCache_;
    // The last world bounds and what they were worked out from (the transform's stamp and the
    // fields that shape them), and how the root of the hierarchy stood then.
    struct BoundsCache {
        bool known = false;
        unsigned long long version = 0;
        const Sprite* sprite = nullptr;
        bool flipX = false, flipY = false;
        SpriteDrawMode drawMode = SpriteDrawMode::Simple;
        Vec2 size;
        Rect box;
        const Transform* root = nullptr;
        unsigned long long belowRoot = 0;  // the latest stamp of the transforms under the root
        Vec2 rootAt;
        float rootRotation = 0;
        Vec3 rootScale;
    };
    bool ShapedAsKept(const Sprite* s) const;
    Rect BoundsOf(const Sprite* s, const Transform& root, unsigned long long belowRoot) const;
    mutable BoundsCache boundsCache_;
};

Transform2D WorldTransform2D(const Transform& transform);
// World box of a local rectangle under a transform.
Rect TransformedBounds(const Rect& local, const Transform2D& xf);

}  // namespace engine
