#pragma once
// Endless wrap of one backdrop layer. The layer clones itself once, one width to the right; the
// two leapfrog: whichever slides past the shared threshold on the left jumps two widths right,
// behind its partner. The threshold is shared by all layers, so they all start at the same x.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {
class SpriteRenderer;
}

namespace nilo {

class BackgrReturner : public engine::Component {
public:
    // Designer-set.
    engine::Ref<engine::SceneObject> secondSpriteGO;  // the copy that follows this layer
    bool duplicate = false;                           // this layer is that copy
    float borderWidth = 0.175f;                       // neighbouring copies overlap by this much

    // The left threshold of every layer: set by the last original layer to start.
    static inline float sidePositionX = 0;

    float spriteWidth = 0;
    engine::Vec3 startPosition{};
    engine::Ref<engine::SpriteRenderer> sprite;

    void OnFirstActive() override;
    void OnPhysicsStep() override;
};

}  // namespace nilo
