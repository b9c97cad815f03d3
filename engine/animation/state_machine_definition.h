#pragma once
// An animation state machine as the designer wrote it: parameters, and per layer the states and the
// transitions between them. Read from assets/animation/NAME.json:
//
//   {"parameters": {"isDeath": "bool", "speed": {"type": "float", "default": 0}, "Puff": "trigger"},
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "Breathe", "speed": 1, "loop": true}, {"name": "Dead"}],
//    "transitions": [{"from": "any", "to": "Dead", "conditions": ["isDeath == true"], "duration": 0},
//                    {"from": "Dead", "to": "Idle", "conditions": ["!isDeath"], "exitTime": 1}],
//    "clips": {"Breathe": {...}}}
//
// More layers: "layers": [{"name", "defaultState", "states", "transitions", "weight"}] in place of
// the top-level states. Conditions: "Trigger", "boolName" / "!boolName", "name == true|false",
// "floatName > 0.1" (also <), "intName == 3" (also !=, >, <, >=, <=).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };
const char* ParameterTypeName(ParameterType type);

struct ParameterDefinition {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1; ints: whole numbers
};

enum class ConditionOp { IsTrue, IsFalse, Greater, Less, GreaterOrEqual, LessOrEqual, Equal, NotEqual };

struct Condition {
    int parameter = -1;
    ConditionOp op = ConditionOp::IsTrue;
    float threshold = 0;
};

struct StateDefinition {
    std::string name;
    std::string clipName;                   // empty: the state shows nothing of its own
    const AnimationClip* clip = nullptr;    // into the definition's clip library
    float speed = 1;
    bool loop = true;
    float length = 1;                       // seconds of one pass: the clip's, else "length"
};

constexpr int kAnyState = -1;

struct TransitionDefinition {
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;      // normalised time of the source state
    float duration = 0;      // seconds of cross-fade
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct LayerDefinition {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<StateDefinition> states;
    std::vector<TransitionDefinition> transitions;  // in the order they are tried
    int FindState(const std::string& name) const;
};

struct StateMachineDefinition {
    std::string name;
    std::vector<ParameterDefinition> parameters;
    std::vector<LayerDefinition> layers;
    std::shared_ptr<const ClipLibrary> clips;

    int FindParameter(const std::string& name) const;
};

// On failure: null, and one message "source: place: problem" (syntax errors give line and column).
std::shared_ptr<const StateMachineDefinition> ParseStateMachine(const std::string& text, const std::string& sourceName,
                                                                std::string& error);

}  // namespace engine
