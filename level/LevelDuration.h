#pragma once
// The on-screen count of whole seconds of game time since the level was loaded.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class UIText;
}

namespace nilo {

class LevelDuration : public engine::Component {
public:
    engine::Ref<engine::UIText> timeText;
    void OnFrame() override;
};

}  // namespace nilo
