#include "effects/ZorimButtonHandler.h"

#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "level/LevelManager.h"

namespace nilo {

NILO_COMPONENT(ZorimButtonHandler) { type.Field("Name", &ZorimButtonHandler::Name); }

void ZorimButtonHandler::SetDownState() {
    if (LevelManager* level = LevelManager::Find(GetEngine()); level && level->InterruptDelayedRespawn()) return;
    engine::VirtualButtons::Press(Name);
    holding_ = true;
}

void ZorimButtonHandler::SetUpState() {
    engine::VirtualButtons::Release(Name);
    holding_ = false;
}

void ZorimButtonHandler::OnEnabled() {
    button_ = GetComponent<engine::UIButton>();
    if (engine::UIButton* b = button_.Get()) {
        pointerDown_ = b->onPointerDown.Subscribe(this, &ZorimButtonHandler::SetDownState);
        pointerUp_ = b->onPointerUp.Subscribe(this, &ZorimButtonHandler::SetUpState);
    }
}

void ZorimButtonHandler::OnDisabled() {
    pointerDown_.Reset();
    pointerUp_.Reset();
    // A button hidden mid-press must not leave its input held forever.
    if (holding_) SetUpState();
}

}  // namespace nilo
