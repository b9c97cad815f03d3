#include "devtools/FpsText.h"

#include <string>

#include "engine/core/reflection.h"
#include "engine/core/time.h"

namespace nilo {

NILO_COMPONENT(FpsText) {
    type.Field("fpsText", &FpsText::fpsText).Field("updateRate", &FpsText::updateRate);
}

void FpsText::OnFirstActive() {
    if (!fpsText) fpsText = GetComponent<engine::UIText>();
}

void FpsText::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    curTime -= dt;
    // A paused frame has no step: nothing to count, and no division by zero.
    if (curTime > 0 || dt <= 0) return;
    if (engine::UIText* text = fpsText.Get()) text->SetText(std::to_string(static_cast<int>(1.0f / dt)));
    curTime = updateRate;
}

}  // namespace nilo
