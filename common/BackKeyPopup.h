#pragma once
// A popup that can lie over any screen (the settings popup over the main menu or the pause panel).
// The back key walks such a popup before the screen under it, so each screen asks
// BackKeyPopup::WalkBackAny first; the popups themselves live on higher floors than the screens.
#include "engine/core/component.h"

namespace engine {
class Engine;
}

namespace nilo {

class BackKeyPopup : public engine::Component {
public:
    // Closes the innermost open part of this popup; false when nothing of it is open.
    virtual bool WalkBack() = 0;

    // Walks back the first popup that has something open; false when none has.
    static bool WalkBackAny(engine::Engine& engine);
};

}  // namespace nilo
