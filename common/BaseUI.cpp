/*
 * Polls input once a frame; if both keys go down together, only the back key counts.
 */
#include "common/BaseUI.h"

#include "engine/core/reflection.h"
#include "engine/input/input.h"

namespace nilo {

NILO_COMPONENT(BaseUI) {}

void BaseUI::OnFrame() {
    if (engine::Input::GetBackKeyDown()) OnBackButtonPressed();
    else if (engine::Input::GetPauseKeyDown()) OnPauseButtonPressed();
}

}  // namespace nilo
