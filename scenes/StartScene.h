#pragma once
// The start scene's controller. Once the consent screen lets the game go on (Initialize), it gives
// the player 3.5 s of real time to read the screen, or until a touch, and then starts the last
// opened level through the loading scene: the game opens where the player stopped. Once the game has
// been played to its end the main menu opens instead.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace nilo {

class ProgressManager;

class StartScene : public engine::Component {
public:
    static constexpr float kReadingSeconds = 3.5f;

    engine::Ref<ProgressManager> progressManager;  // found when first active
    engine::RoutineHandle curRoutine;
    bool isInited = false;
    // Designer-set: go on at once, for a first scene that has no consent screen to wait for.
    bool initializeOnStart = false;

    // Called by the consent screen when the game may go on.
    void Initialize();
    void OnScreenTap();

    void OnFirstActive() override;
    void OnFrame() override;

private:
    engine::Routine WaitForReading();
    void StartLastOpenedLevel();
};

}  // namespace nilo
