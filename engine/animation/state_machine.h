#pragma once
// A running animation state machine: parameter values, and per layer the current state, its time,
// and the cross-fade from the state before. A transition moves the layer into its target state at
// once (IsInState answers for the target from then on); the source only lingers in the sampled pose
// for the transition's duration.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/state_machine_definition.h"

namespace engine {

class StateMachine {
public:
    explicit StateMachine(std::shared_ptr<const StateMachineDefinition> definition);

    const StateMachineDefinition& Definition() const { return *definition_; }

    // Parameters. Writing or reading an unknown name, or one of another type, logs a warning
    // naming both and changes nothing (the getters then return false / 0).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return definition_->FindParameter(name) >= 0; }

    // Advances every layer by dt seconds (state speed applies), then takes at most one transition
    // per layer: the any-state transitions first, then those of the current state, in file order.
    // The triggers a taken transition tests are consumed.
    void Update(float dt);

    // Jumps straight into a state (no transition, no fade). False for an unknown state.
    bool Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    // Back to the default states and the parameters' defaults.
    void Reset();

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    bool IsInState(int layer, std::string_view state) const;
    const std::string& CurrentStateName(int layer = 0) const;
    // Time in the current state over one pass of it: 0 at entry, 1 after one pass, 2.5 in the middle
    // of the third pass of a looping state.
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    // Values of the clips at the current moment, blended across a running cross-fade and across
    // layers (a higher layer mixes over a lower one by its weight).
    void SamplePose(std::vector<ClipSample>& out) const;

private:
    struct LayerState {
        int state = 0;
        float time = 0;  // seconds in the current state, speed applied
        int fromState = -1;
        float fromTime = 0;
        float fadeElapsed = 0, fadeDuration = 0;
    };
    int Parameter(const std::string& name, ParameterType type, const char* action) const;
    bool ConditionHolds(const Condition& c) const;
    bool TryTransition(int layerIndex);
    void Enter(int layerIndex, int state, float duration);
    float Normalized(const LayerDefinition& layer, int state, float time) const;

    std::shared_ptr<const StateMachineDefinition> definition_;
    std::vector<float> values_;  // one per parameter; bools and triggers as 0 / 1
    std::vector<LayerState> layers_;
    // Kept between samplings for their storage.
    mutable std::vector<ClipSample> layerPose_, target_;
};

}  // namespace engine
