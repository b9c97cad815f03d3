#pragma once
// The seconds left on the lose panel's Continue offer, written large in its ring: a ring that empties
// is easy to miss for someone who has just lost, a number counting down is not. Shown only while the
// offer is lit. (Beyond the game's own panel: the ring alone said it.)
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class UIText;
}

namespace nilo {

class RewardedTimerUI;

class RewardedCountdownText : public engine::Component {
public:
    engine::Ref<RewardedTimerUI> timer;  // designer-set
    engine::Ref<engine::UIText> text;    // designer-set

    void OnLateFrame() override;
};

}  // namespace nilo
