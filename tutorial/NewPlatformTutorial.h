#pragma once
// The hint of a level that brings a new kind of platform or boost: its trigger on the course freezes
// the world and shows one explanation panel (through a TutorialUI, as step 1) for stepWaitTime seconds
// of real time. A tap on the panel dismisses it once sepMinTime has passed, so a hurried tap cannot
// skip it unread. The strip, the rows and jumping are left as the level has them.
#include "tutorial/TutorialLevelController.h"

namespace nilo {

class NewPlatformTutorial : public TutorialLevelController {
public:
    engine::RoutineHandle curRoutine;
    bool isSkippable = false;
    // Designer-set.
    float sepMinTime = 1;

    // Bound to the tap area of the hint panel.
    void OnScreenTap();

    void OnFirstActive() override;
    void OnDisabled() override;

private:
    void OnHintReachedHandler(int step);
    engine::Routine ShowPanel();
};

}  // namespace nilo
