#pragma once
// An animation state machine on a scene object: built from the asset named by `controller`, updated
// every frame with scaled time (times `speed`; unscaled time for interface animations that play
// over a paused game, `unscaledTime`), and showing the current state's clip on the object
// and its children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip_apply.h"
#include "engine/animation/lazy_runtime.h"
#include "engine/animation/state_machine.h"
#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
public:
    std::string controller;  // asset name: animation/<controller>.json
    float speed = 1;
    bool applyClips = true;  // false: the machine runs, the object is left alone
    bool unscaledTime = false;  // true: runs on at time scale 0

    // Parameters (unknown names warn, see StateMachine). Without a machine they do nothing.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name);
    float GetFloat(const std::string& name);
    int GetInteger(const std::string& name);

    bool IsInState(int layer, std::string_view state);
    const std::string& CurrentStateName(int layer = 0);
    float NormalizedTime(int layer = 0);
    bool Play(const std::string& state, int layer = 0, float normalizedTime = 0);

    // Advances the machine and shows its pose now (the frame callback does this every frame).
    void Advance(float dt);
    // The running machine; null when `controller` is empty or failed to load (reported once).
    StateMachine* Machine();

    void OnFrame() override;

private:
    LazyRuntime<StateMachine> machine_;
    std::vector<ClipSample> pose_;
    ClipTargets targets_;
};

}  // namespace engine
