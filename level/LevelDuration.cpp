#include "level/LevelDuration.h"

#include <string>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/ui/ui_text.h"

namespace nilo {

NILO_COMPONENT(LevelDuration) { type.Field("timeText", &LevelDuration::timeText); }

void LevelDuration::OnFrame() {
    engine::UIText* text = timeText.Get();
    if (!text) return;
    // Scaled time: the count stands still while the game is paused.
    text->SetText(std::to_string(static_cast<long long>(engine::Time::TimeSinceLevelLoad())));
}

}  // namespace nilo
