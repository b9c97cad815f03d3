/*
 * Runs a layered animation state machine and samples its blended clip values. The setters write
 * into one list of parameter values shared by the layers; Update moves each layer's clock and then
 * tests its transitions against those values. A taken transition goes through Enter, which
 * switches the state and keeps the old one as the source of a cross-fade. SamplePose only reads
 * this state, so it shows the moment reached by the last Update, Play or Reset.
 */
#include "engine/animation/state_machine.h"

#include "engine/core/log.h"

namespace engine {

StateMachine::StateMachine(std::shared_ptr<const StateMachineDefinition> definition)
    : definition_(std::move(definition)) {
    Reset();
}

void StateMachine::Reset() {
    values_.clear();
    // Values keep the order of the definition's parameters, so an index found there is valid here
    // as well.
    for (const auto& p : definition_->parameters) values_.push_back(p.defaultValue);
    // Fresh layer states also drop any running cross-fade, as their source state is -1.
    layers_.assign(definition_->layers.size(), {});
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].state = definition_->layers[i].defaultState;
}

// Turns a name into an index into the values, or -1 after a warning, so callers must test the
// result before indexing. The action is only wording for that warning.
int StateMachine::Parameter(const std::string& name, ParameterType type, const char* action) const {
    const int index = definition_->FindParameter(name);
    if (index < 0) {
        Log::Warning("state machine " + definition_->name + ": cannot " + action + " '" + name +
                     "': no such parameter");
        return -1;
    }
    if (definition_->parameters[index].type != type) {
        Log::Warning("state machine " + definition_->name + ": cannot " + action + " '" + name + "': it is a " +
                     ParameterTypeName(definition_->parameters[index].type) + ", not a " + ParameterTypeName(type));
        return -1;
    }
    return index;
}

void StateMachine::SetTrigger(const std::string& name) {
    if (int i = Parameter(name, ParameterType::Trigger, "set trigger"); i >= 0) values_[i] = 1;
}
void StateMachine::ResetTrigger(const std::string& name) {
    if (int i = Parameter(name, ParameterType::Trigger, "reset trigger"); i >= 0) values_[i] = 0;
}
void StateMachine::SetBool(const std::string& name, bool value) {
    if (int i = Parameter(name, ParameterType::Bool, "set bool"); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
void StateMachine::SetFloat(const std::string& name, float value) {
    if (int i = Parameter(name, ParameterType::Float, "set float"); i >= 0) values_[i] = value;
}
void StateMachine::SetInteger(const std::string& name, int value) {
    // Integers share the float list with the other types. A float holds whole numbers exactly up
    // to 16777216, which also bounds exact Equal and NotEqual tests.
    if (int i = Parameter(name, ParameterType::Int, "set integer"); i >= 0) values_[i] = static_cast<float>(value);
}
bool StateMachine::GetBool(const std::string& name) const {
    int i = Parameter(name, ParameterType::Bool, "read bool");
    return i >= 0 && values_[i] != 0;
}
float StateMachine::GetFloat(const std::string& name) const {
    int i = Parameter(name, ParameterType::Float, "read float");
    return i >= 0 ? values_[i] : 0.0f;
}
int StateMachine::GetInteger(const std::string& name) const {
    int i = Parameter(name, ParameterType::Int, "read integer");
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
bool StateMachine::IsTriggerSet(const std::string& name) const {
    int i = Parameter(name, ParameterType::Trigger, "read trigger");
    return i >= 0 && values_[i] != 0;
}

bool StateMachine::ConditionHolds(const Condition& c) const {
    const float v = values_[c.parameter];
    switch (c.op) {
        case ConditionOp::IsTrue: return v != 0;
        case ConditionOp::IsFalse: return v == 0;
        case ConditionOp::Greater: return v > c.threshold;
        case ConditionOp::Less: return v < c.threshold;
        case ConditionOp::GreaterOrEqual: return v >= c.threshold;
        case ConditionOp::LessOrEqual: return v <= c.threshold;
        case ConditionOp::Equal: return v == c.threshold;
        case ConditionOp::NotEqual: return v != c.threshold;
    }
    return false;
}

float StateMachine::Normalized(const LayerDefinition& layer, int state, float time) const {
    // Not wrapped, so passes add up: 3 s in a state of length 2 gives 1.5. State speed is already
    // part of the time.
    return time / layer.states[state].length;
}

void StateMachine::Enter(int layerIndex, int state, float duration) {
    LayerState& ls = layers_[layerIndex];
    // The outgoing state and its time must be saved before they are overwritten below. If a
    // cross-fade was already running, its source is dropped and the state it was fading to becomes
    // the new source.
    if (duration > 0) {
        ls.fromState = ls.state;
        ls.fromTime = ls.time;
        ls.fadeElapsed = 0;
        ls.fadeDuration = duration;
    } else {
        ls.fromState = -1;
    }
    ls.state = state;
    ls.time = 0;
}

bool StateMachine::TryTransition(int layerIndex) {
    const LayerDefinition& layer = definition_->layers[layerIndex];
    const LayerState& ls = layers_[layerIndex];
    // Read before Enter can reset the layer's time.
    const float normalized = Normalized(layer, ls.state, ls.time);
    // Any-state transitions outrank the current state's own, as a death must cut through anything.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : layer.transitions) {
            const bool fromAny = t.from == kAnyState;
            if (fromAny != (pass == 0)) continue;
            if (!fromAny && t.from != ls.state) continue;
            // The flag matters for any-state transitions only. Without it, one whose conditions
            // stay true would restart its target on each update.
            if (fromAny && t.to == ls.state && !t.canTransitionToSelf) continue;
            // The normalised time keeps growing, so an exit time of 0.75 holds from 0.75 onwards,
            // including 1.2 in a second pass, and not just near the end of each pass.
            if (t.hasExitTime && normalized < t.exitTime) continue;
            // All conditions must hold; a transition with none passes once its exit time, if it
            // has one, is reached.
            bool holds = true;
            for (const auto& c : t.conditions) holds = holds && ConditionHolds(c);
            if (!holds) continue;
            // Triggers are cleared only when the transition is taken, so one set too early waits
            // for a later update. The values are shared, so a trigger used by a lower layer is
            // already 0 when higher layers are tested in the same update.
            for (const auto& c : t.conditions)
                if (definition_->parameters[c.parameter].type == ParameterType::Trigger) values_[c.parameter] = 0;
            Enter(layerIndex, t.to, t.duration);
            return true;
        }
    }
    return false;
}

void StateMachine::Update(float dt) {
    for (size_t i = 0; i < layers_.size(); ++i) {
        const LayerDefinition& layer = definition_->layers[i];
        LayerState& ls = layers_[i];
        // Time moves before transitions are tested, so a state entered in this update starts at
        // exactly 0 and is first advanced in the next one.
        ls.time += dt * layer.states[ls.state].speed;
        if (ls.fromState >= 0) {
            // The source keeps playing at its own speed while it fades, but the fade runs in plain
            // seconds: with speed 2 and a dt of 0.1, the clip moves 0.2 and the fade 0.1.
            ls.fromTime += dt * layer.states[ls.fromState].speed;
            ls.fadeElapsed += dt;
            if (ls.fadeElapsed >= ls.fadeDuration) ls.fromState = -1;
        }
        TryTransition(static_cast<int>(i));
    }
}

// Parameters and set triggers are left alone, so the next Update may leave the state again
// straight away. A failed call changes nothing.
bool StateMachine::Play(const std::string& state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= LayerCount()) return false;
    const LayerDefinition& def = definition_->layers[layer];
    const int index = def.FindState(state);
    if (index < 0) return false;
    LayerState& ls = layers_[layer];
    ls.state = index;
    // Stored in seconds: 0.5 in a state of length 2 starts at 1.
    ls.time = normalizedTime * def.states[index].length;
    ls.fromState = -1;
    return true;
}

bool StateMachine::IsInState(int layer, std::string_view state) const {
    // The range check must come first, as it guards the indexing after it.
    return layer >= 0 && layer < LayerCount() && definition_->layers[layer].states[layers_[layer].state].name == state;
}

const std::string& StateMachine::CurrentStateName(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= LayerCount()) return none;
    return definition_->layers[layer].states[layers_[layer].state].name;
}

float StateMachine::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    return Normalized(definition_->layers[layer], layers_[layer].state, layers_[layer].time);
}

bool StateMachine::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[layer].fromState >= 0;
}

void StateMachine::SamplePose(std::vector<ClipSample>& out) const {
    out.clear();
    // Scratch lists shared by calls on this object, so two samplings of it must not overlap.
    std::vector<ClipSample>& layerPose = layerPose_;
    std::vector<ClipSample>& target = target_;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const LayerDefinition& layer = definition_->layers[i];
        const LayerState& ls = layers_[i];
        layerPose.clear();
        const StateDefinition& current = layer.states[ls.state];
        const auto sample = [](const StateDefinition& s, float normalized, std::vector<ClipSample>& into) {
            // A state without a clip contributes no samples, but its time and transitions run as
            // usual.
            if (!s.clip) return;
            // The state's own loop flag rules: a looping state over a one-shot clip still wraps.
            s.clip->Sample(normalized, s.loop, into);
        };
        if (ls.fromState >= 0) {
            const StateDefinition& from = layer.states[ls.fromState];
            sample(from, Normalized(layer, ls.fromState, ls.fromTime), layerPose);
            target.clear();
            sample(current, Normalized(layer, ls.state, ls.time), target);
            // The share of the new state: 0.1 s into a 0.4 s fade gives 0.25, leaving the source
            // dominant.
            BlendSamples(layerPose, target, ls.fadeDuration > 0 ? ls.fadeElapsed / ls.fadeDuration : 1);
        } else {
            sample(current, Normalized(layer, ls.state, ls.time), layerPose);
        }
        // The first layer is the base and is copied whole, so its weight is not used. Later layers
        // mix over the result in order.
        if (i == 0)
            out = layerPose;
        else
            BlendSamples(out, layerPose, layer.weight);
    }
}

}  // namespace engine
