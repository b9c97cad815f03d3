/*
 * Lets keys and gamepad buttons play the strip by turning each press into a UI press at a point on
 * screen. OnFrame reads the input; LayRow finds where the row's offer is drawn and presses there.
 * The chosen row and whether the highlight shows are kept between frames, and the highlight is
 * redrawn or hidden after the input is handled.
 */
#include "placement/StripControls.h"

#include <algorithm>

#include "common/Controls.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "common/GlobalParams.h"
#include "placement/Platform.h"

namespace nilo {

NILO_COMPONENT(StripControls) {
    type.Field("strip", &StripControls::strip).Field("highlight", &StripControls::highlight);
}

void StripControls::OnFirstActive() {
    if (!strip.Get()) strip = GetEngine().FindComponent<ElementSetPlacerUI>();
    if (!highlight.Get()) highlight = GetEngine().FindComponent<OfferHighlight>();
}

// Projects the centre of the offer's Platform through the strip camera. `at` is written only on
// success.
bool StripControls::OfferScreenPoint(int height, engine::Vec2& at) const {
    ElementSetPlacerUI* s = strip.Get();
    engine::SceneObject* offer = s ? s->Offer(height) : nullptr;
    const Platform* platform = offer ? offer->GetComponent<Platform>() : nullptr;
    const engine::Camera* camera = engine::Camera::FindByName(GlobalParams::CAMERA_PLATFORM_NAME);
    if (!platform || !camera) return false;
    const engine::Vec3 p = camera->WorldToScreenPoint(platform->GetPlatformCenter());
    at = {p.x, p.y};
    return true;
}

bool StripControls::LayRow(int height) {
    engine::Vec2 at;
    engine::UISystem* ui = engine::UISystem::Of(GetEngine());
    ElementSetPlacerUI* s = strip.Get();
    if (!ui || !s || !OfferScreenPoint(height, at)) return false;
    // The offer exists here: OfferScreenPoint has already failed for a row without one.
    return ui->PressAt(at, *s->Offer(height));
}

// Steps through the list of heights, not through the numbers, and stops at its ends: with heights
// 1, 2, 4 and row 2, a step of 1 gives 4, and another stays at 4. A row not in the list becomes
// the first one, whatever `by` is.
void StripControls::MoveHighlight(int by) {
    ElementSetPlacerUI* s = strip.Get();
    if (!s) return;
    const std::vector<int> heights = s->Heights();
    if (heights.empty()) return;
    auto at = std::find(heights.begin(), heights.end(), highlightedRow);
    if (at == heights.end()) {
        highlightedRow = heights.front();
        return;
    }
    const int i = std::clamp(static_cast<int>(at - heights.begin()) + by, 0, static_cast<int>(heights.size()) - 1);
    highlightedRow = heights[static_cast<size_t>(i)];
}

void StripControls::ShowHighlight() {
    highlightShown_ = true;
    MoveHighlight(0);  // onto a row the level has
}

void StripControls::OnFrame() {
    // Checked before the buttons, so a button pressed in the same frame as the pointer still shows
    // the highlight.
    if (engine::Input::GetPointerDown()) highlightShown_ = false;
    for (int h = 1; h <= Controls::kRows; ++h)
        if (engine::Input::GetButtonDown(Controls::RowButton(h))) {
            // Set before ShowHighlight, which may move the highlight to another row; LayRow still
            // gets the button's own row.
            highlightedRow = h;
            ShowHighlight();
            LayRow(h);
        }
    if (engine::Input::GetButtonDown("Row Up")) ShowHighlight(), MoveHighlight(1);
    if (engine::Input::GetButtonDown("Row Down")) ShowHighlight(), MoveHighlight(-1);
    if (engine::Input::GetButtonDown("Lay Row")) ShowHighlight(), LayRow(highlightedRow);
    if (OfferHighlight* h = highlight.Get()) {
        ElementSetPlacerUI* s = strip.Get();
        // The offer of the row may change at every refill: follow it.
        if (highlightShown_ && s) h->Show(s->Offer(highlightedRow));
        else h->Hide();
    }
}

}  // namespace nilo
