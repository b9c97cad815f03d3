#pragma once
// The level selection menu: the back key (or its back button) returns to the main menu directly.
#include "common/BaseUI.h"

namespace nilo {

class LevelMenuUI : public BaseUI {
public:
    void OnBackButtonPressed() override;
    void LoadMenu();
};

}  // namespace nilo
