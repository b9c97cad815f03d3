#pragma once
// A faint outline in the world where the front platform of each row would be laid by a tap now (at
// the placement cursor, or where the cursor lays it to meet the level's own ground), at the height
// of its row, in the look it takes in the world. It shows the player where and how high a tapped
// platform lands before she taps; hidden while the strip is closed.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SpriteRenderer;
}

namespace nilo {

class PlatformPlacerUI;
class ElementSetPlacerUI;

class PlacementPreview : public engine::Component {
public:
    // Designer-set.
    engine::Ref<PlatformPlacerUI> placer;
    engine::Ref<ElementSetPlacerUI> strip;
    float opacity = 0.3f;  // of the platform's own colours

    // The outline of each row, in the pool's height order (for tests and the autoplayer's eyes).
    struct Ghost {
        int height = 0;
        engine::Ref<engine::SceneObject> root;
        engine::Ref<engine::SpriteRenderer> plate, picture;
    };
    const std::vector<Ghost>& Ghosts() const { return ghosts_; }

    void OnLateFrame() override;

private:
    Ghost& GhostOf(int height);
    void HideAll();

    std::vector<Ghost> ghosts_;
};

}  // namespace nilo
