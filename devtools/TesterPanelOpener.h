#pragma once
// Opens and closes the tester panel: five quick taps on the object it sits on (the main menu's
// version line), or Ctrl+Shift+T on a keyboard wherever the game is. The first opening brings the
// panel template with a live tester mode; later ones show or hide that same panel. Only a game
// started for testing (nilo --tester) opens it: a player's taps and keys do nothing.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/tap_handler.h"

namespace nilo {

class TesterPanelOpener : public engine::Component, public engine::ITapHandler {
public:
    static constexpr const char* kPanelTemplate = "TesterPanel";
    // The game was started for testing (nilo --tester); set by the host before any scene loads.
    static inline bool testerStart = false;

    int tapsToOpen = 5;     // taps in a row on this object that open the panel (0: taps do nothing)
    float tapWindow = 2;    // seconds of real time in which they must all fall
    bool listensToKeys = false;

    // Shows the panel, bringing it first if it is not there yet; hides it when it is showing.
    void TogglePanel();

    void OnPointerClick(const engine::PointerEventData&) override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // One keyboard listener at a time: two would open and close the panel in the same frame.
    static inline TesterPanelOpener* keyListener_ = nullptr;
    std::vector<float> taps_;
};

}  // namespace nilo
