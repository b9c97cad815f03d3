#pragma once
// The frame drawn around one offer of the strip: the row that the gamepad's shoulder buttons (or
// the row keys) have chosen, so a player on keys or buttons sees which row the next press lays.
// It follows its offer as the slot is refilled; with no offer it draws nothing.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer_component.h"

namespace nilo {

class OfferHighlight : public engine::RendererComponent {
public:
    engine::Color color{1.0f, 0.8f, 0.2f, 1};  // the interface's focus gold
    float lineWidth = 0.1f;
    float margin = 0.12f;  // around the offer's plate

    void Show(engine::SceneObject* offer) { offer_ = offer; }
    void Hide() { offer_.Reset(); }
    engine::SceneObject* Shown() const { return offer_.Get(); }

    engine::Rect Bounds() const override;
    void Draw(engine::Renderer& renderer) override;

private:
    // The offer's plate in world units, grown by the margin; false without one.
    bool Frame(engine::Rect& out) const;

    engine::Ref<engine::SceneObject> offer_;
};

}  // namespace nilo
