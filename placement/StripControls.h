#pragma once
// The strip from keys and gamepad buttons. Each row has a button of its own ("Row 1".."Row 4": the
// keys 1 to 4 and the number pad's, the gamepad's West, North and East): it lays that row's offer
// exactly as a tap on it does, and only when a tap there would reach it (a blocked offer, a closed
// strip, an empty slot or a panel over the strip take the press as they take a tap). "Row Up" and
// "Row Down" (the shoulder buttons) move a highlighted row, drawn around its offer, and "Lay Row"
// (the right trigger) lays it. The highlight shows while keys or buttons play the strip and goes
// when the pointer is used.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/OfferHighlight.h"

namespace nilo {

class StripControls : public engine::Component {
public:
    // Designer-set; found in the scene when empty.
    engine::Ref<ElementSetPlacerUI> strip;
    engine::Ref<OfferHighlight> highlight;

    int highlightedRow = 1;

    // Lays the offer of that row as a tap would; false when a tap there would take nothing.
    bool LayRow(int height);
    // The offer's point on screen (pixels, y down) through the strip camera; false when there is
    // no offer or no strip camera.
    bool OfferScreenPoint(int height, engine::Vec2& at) const;

    void OnFirstActive() override;
    void OnFrame() override;

private:
    void MoveHighlight(int by);
    void ShowHighlight();

    bool highlightShown_ = false;
};

}  // namespace nilo
