#pragma once
// The frame rate read-out: once every `updateRate` seconds of game time it shows 1 ÷ the frame's
// step as a whole number; while the game is paused it stands still.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

namespace nilo {

class FpsText : public engine::Component {
public:
    engine::Ref<engine::UIText> fpsText;  // else the text on this object
    float updateRate = 1;
    float curTime = 0;

    void OnFirstActive() override;
    void OnFrame() override;
};

}  // namespace nilo
