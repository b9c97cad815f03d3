#pragma once
// Which of the level's panels is showing.
namespace nilo {

enum class UIPanels : int { none = 0, pause = 1, win = 2, lose = 3, testRatePopup = 4 };

}  // namespace nilo
