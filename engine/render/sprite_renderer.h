#pragma once
// Draws a sprite (by name from the assets' sprite files) at its object's transform, tinted, in
// simple mode (the sprite's own size) or nine-slice mode (a set size; corners keep their shape).
#include <memory>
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
    void Draw(Renderer& renderer) override;

private:
    void Resolve(std::shared_ptr<const Sprite> s) const;

    mutable std::shared_ptr<const Sprite> resolved_;
    mutable std::string resolvedName_;
    mutable bool reported_ = false;
    // Follows resolved_: cleared whenever another sprite takes its place.
    mutable SpriteVertexCache vertexCache_;
    // The last world bounds and what they were worked out from (the transform's stamp and the
    // fields that shape them).
    struct BoundsCache {
        bool known = false;
        unsigned long long version = 0;
        const Sprite* sprite = nullptr;
        bool flipX = false, flipY = false;
        SpriteDrawMode drawMode = SpriteDrawMode::Simple;
        Vec2 size;
        Rect box;
    };
    mutable BoundsCache boundsCache_;
};

Transform2D WorldTransform2D(const Transform& transform);
// World box of a local rectangle under a transform.
Rect TransformedBounds(const Rect& local, const Transform2D& xf);

}  // namespace engine
