#pragma once
// A panel over the running level that registers itself with GameUI: put one on a panel's root
// object in GamePanels.json, give it its number, and GameUI hides it when the level starts, counts
// it as the panel showing while it is open (curPanel) and hands it the back key. Its buttons call
// Open and Close. The pause, win and lose panels and the rate popup keep GameUI's own fields and
// operations; a panel added beside them is this one entry in the panels file.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/persistent_call.h"
#include "ui/UIPanels.h"

namespace nilo {

class GameUI;

class GamePanel : public engine::Component {
public:
    // Designer-set. Its number: one of its own, after those GameUI's panels have.
    UIPanels panel = UIPanels::none;
    // Open pauses the level and Close puts the pause back as it was.
    bool pausesLevel = true;
    // What the back key does while it shows; nothing listed: Close.
    std::vector<engine::PersistentCall> onBack;

    // Shows it over whatever shows (the pause panel, the running level); Close returns to that.
    void Open();
    void Close();
    void Back();
    bool IsOpen() const { return isOpen_; }

private:
    friend class GameUI;
    GameUI* Owner() const;

    bool isOpen_ = false;
    UIPanels under_ = UIPanels::none;  // the panel it was opened over
    bool wasPaused_ = false;
};

}  // namespace nilo
