#pragma once
// Runs the steps of the tutorial level. When the heroine reaches a step's trigger the world freezes,
// the level's interface goes away and the step's panel and hints come up; the step ends when the
// player does what it teaches (or after stepWaitTime seconds of real time) and the world runs again.
//   1: pick a platform of the first row (the strip appears, the other rows stay hidden)
//   2: pick a platform of the second row
//   3: jump (jumping is forbidden until then), once she stands on the ground with a higher platform ahead
//   4: shown while the world runs; the higher rows come back when it ends
// It is also the base of the new-platform hint, which keeps its fields, events and StartTime.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"
#include "engine/core/vec.h"

namespace engine {
class Camera;
}

namespace nilo {

class ElementSetPlacerUI;
class LevelManager;
class PlatformSet;
class PlatformerCharacter2D;
class TutorialTrigger;

class TutorialLevelController : public engine::Component {
public:
    // Designer-set.
    float stepWaitTime = 4;
    engine::Ref<engine::SceneObject> tapFinger;
    engine::Ref<engine::SceneObject> arrowPointer;
    engine::Ref<engine::SceneObject> platformSprite;
    engine::Ref<engine::SceneObject> inGameUI;

    bool isSubscribed = false;
    int curStep = -1;
    std::vector<engine::Ref<TutorialTrigger>> triggers;
    engine::RoutineHandle currentStepRoutine;
    engine::Ref<PlatformerCharacter2D> characterController;
    engine::Ref<engine::Camera> platformCamera;
    engine::Ref<LevelManager> levelManager;
    engine::Event<int> OnStepDisabled;
    engine::Event<int> OnStepEnabled;
    bool isTapFingerEffect = false;
    // Her run reached the jump step before she could do it (in the air, or no higher platform ahead).
    bool waitingForJumpStep = false;

    // Restarts the world: state Normal and, unless the game is paused, time scale 1 and the world moving.
    void StartTime();

    void OnTutorialStepReachedHandler(int step);
    void OnPlatformSelectedHandler(int height);
    void OnPauseStateHandler(bool isPaused);
    void OnPLayerRespawnHandler();

    void OnFirstActive() override;
    void OnFrame() override;
    void OnDisabled() override;

protected:
    void Subscribe();
    void Unubscribe();
    // Every active trigger of the scene, each heard with the handler given.
    void ListenToTriggers(void (TutorialLevelController::*handler)(int));

    engine::Subscription pauseSub_;
    std::vector<engine::Subscription> triggerSubs_;

private:
    void Init();
    void DisablePrevStep();
    void BeginStep(int step);
    // She stands on the ground and a laid platform higher than her lies ahead.
    bool CanTeachJump();
    void EnableStep(int step);
    engine::Routine StartTutorialStep();
    void DisableCurStep();
    void ApplyStepLogic(int step);
    void DeactivateStepLogic(int step);
    void DisablePlatform(int height);
    void EnablePlatform(int height);
    void ShowTapFinger(int height);
    void PlayTapEffect();
    void ShowLine(int height);
    void DisableArrows();
    void Reinit();
    void SetActive(engine::SceneObject* object, bool active);
    ElementSetPlacerUI* Strip();
    // The level manager's pool of platforms, whose queues are the strip's rows; null without a level.
    PlatformSet* Rows() const;

    engine::Subscription selectedSub_, respawnSub_;
    engine::Ref<ElementSetPlacerUI> strip;  // whose slots hide and show the rows
};

}  // namespace nilo
