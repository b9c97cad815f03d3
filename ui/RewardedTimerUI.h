#pragma once
// The countdown on the lose panel's watch-video button: while a rewarded video is loaded and the
// device is online, the button can be pressed for `duration` seconds of real time (the game is
// paused under the panel), its ring emptying as the time runs out; then the panel greys it out.
// Greyed out from the start (nothing loaded, offline, no advert front), it shows a line that says
// no video is to be had, so the grey button does not read as a broken one.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class UIImage;
}

namespace nilo {

class GameUI;

class RewardedTimerUI : public engine::Component {
public:
    float duration = 5;                     // designer-set, real seconds
    engine::Ref<engine::UIImage> timerImage;  // designer-set; fill 1 = the whole time left
    engine::Ref<GameUI> gameUI;             // designer-set, else the scene's
    engine::Ref<engine::SceneObject> unavailableLine;  // designer-set, may be unset
    engine::RoutineHandle curRoutine;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstActive() override;

private:
    engine::Routine Countdown();
    void SetFill(float amount);
    void ShowUnavailable(bool shown);
};

}  // namespace nilo
