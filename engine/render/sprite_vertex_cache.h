#pragma once
// The vertices of one sprite as its drawer last drew it, in the sprite's own units with the tint
// already turned into colour bytes. A sprite renderer keeps one, so a sprite that keeps its look
// frame after frame is only placed by its transform (and the camera), not rebuilt. The renderer
// rebuilds it whenever the sprite, the tint or the sliced size differs from the last draw.
#include <vector>

#include "engine/render/render_types.h"

namespace engine {

struct Sprite;

class SpriteVertexCache {
public:
    // Forgets the vertices: the next draw builds them afresh. Call it when the sprite held may be
    // gone (its address could come back as another sprite's).
    void Clear() { sprite_ = nullptr; }
    // Makes room for a sprite of this many vertices, so its first draw allocates nothing.
    void Reserve(size_t vertices) { local_.reserve(vertices); }

private:
    friend class Renderer;
    bool Matches(const Sprite& sprite, const Color& tint, const Rect* slicedTo) const {
        if (sprite_ != &sprite || !(tint_ == tint) || sliced_ != (slicedTo != nullptr)) return false;
        return !slicedTo || slicedTo_ == *slicedTo;
    }

    const Sprite* sprite_ = nullptr;
    Color tint_;
    bool sliced_ = false;
    Rect slicedTo_;
    std::vector<Vertex> local_;  // positions in the sprite's units, after any nine-slice warp
};

}  // namespace engine
