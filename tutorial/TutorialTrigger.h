#pragma once
// A stretch of the tutorial course that starts one step when the heroine runs into it. It fires once
// per pass: a respawn arms it again, so the step is shown again when she comes back past it.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace nilo {

class LevelManager;

class TutorialTrigger : public engine::Component {
public:
    // Designer-set.
    int tutorialStep = 0;
    engine::Ref<LevelManager> levelManager;

    bool isFired = false;
    engine::Event<int> OnTutorialStepReached;

    int TutorialStep() const { return tutorialStep; }
    void ResetTutorialPoint();

    void OnFirstActive() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ListenForRespawn();

    bool started_ = false;
    engine::Subscription respawnSub_;
};

}  // namespace nilo
