#pragma once
// Tells the player, once a run, that their progress is not being saved: the first save that fails
// (a full disk, a data folder that cannot be written) shows a note across the top of the screen in
// their language for a few seconds of real time, over whatever scene is showing. The program's
// log and exit status say why; the player only needs to know that finishing a level keeps nothing.
// It lives across scene loads; GameHost brings it from the template kTemplate.
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class CanvasGroup;
}

namespace nilo {

class SaveFailureNotice : public engine::Component {
public:
    static constexpr const char* kTemplate = "SaveFailureNotice";

    engine::Ref<engine::CanvasGroup> group;  // designer-set; its own object's if unset
    float showTime = 6.0f;                   // real seconds at full strength
    float fadeTime = 0.6f;

    bool Shown() const { return shown_; }

    void OnCreate() override;
    void OnFrame() override;

private:
    bool shown_ = false;
    std::size_t failuresSeen_ = 0;
};

}  // namespace nilo
