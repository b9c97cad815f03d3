/*
 * Reads a state machine from JSON text and checks it, so that the running machine can work with
 * plain indices. ParseStateMachine reads parameters and clips first, then each layer's states,
 * then its transitions, because each step looks up names from the ones before. Conditions are
 * small strings that ParseCondition turns into a parameter index, an operator and a threshold,
 * with type errors caught here and not while the machine runs. A file either lists "layers" or is
 * itself one layer. Problems leave the readers as exceptions and come out as a null result with a
 * message.
 */
#include "engine/core/json_text.h"
#include "engine/animation/state_machine_definition.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/animation/animation_json.h"

namespace engine {

using namespace animation_json;
using nlohmann::json;

// These words serve two purposes: messages show them, and ParseType accepts them as the type names
// in files, so changing one changes the file format.
const char* ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

// ReadStates also uses this on the unfinished list to find repeated names.
int LayerDefinition::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The index is also the parameter's place in the running machine's values, which are laid out in
// the same order.
int StateMachineDefinition::FindParameter(const std::string& parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

namespace {

// Strips spaces and tabs only. For "  speed " the first and last kept positions are 2 and 6, so 5
// characters remain. A blank string has no such position and gives an empty one.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Compares with the names from ParameterTypeName, so reading and messages cannot drift apart. The
// comma expression stores the type and then returns true; out is untouched on failure.
bool ParseType(const std::string& text, ParameterType& out) {
    for (ParameterType t : {ParameterType::Float, ParameterType::Int, ParameterType::Bool, ParameterType::Trigger})
        if (text == ParameterTypeName(t)) return out = t, true;
    return false;
}

// Accepts the short form "speed": "float" and the object form with "type" and "default".
// nlohmann::json sorts object keys, so parameter indices follow name order, not file order.
void ReadParameters(const json& doc, StateMachineDefinition& def) {
    auto it = doc.find("parameters");
    if (it == doc.end()) return;
    RequireObject(*it, "parameters");
    for (auto p = it->begin(); p != it->end(); ++p) {
        const std::string where = "parameter '" + p.key() + "'";
        ParameterDefinition param;
        param.name = p.key();
        std::string type;
        if (p->is_string()) {
            type = p->get<std::string>();
        } else if (p->is_object()) {
            CheckFields(*p, where, {"type", "default"});
            type = RequireString(*p, "type", where);
        } else {
            Fail(where, "expected a type name (\"bool\", \"float\", \"int\", \"trigger\") or {\"type\", \"default\"}");
        }
        if (!ParseType(type, param.type))
            Fail(where, "unknown type '" + type + "' (bool, float, int, trigger)");
        // Only the object form can carry a default; otherwise the value ParameterDefinition starts
        // with stays.
        if (p->is_object() && p->contains("default")) {
            const json& d = (*p)["default"];
            // The JSON value must fit the type without conversion: 1 is refused for a bool, and
            // 2.0 for an int because JSON parsing makes it a floating-point number. A float takes
            // either kind of number.
            switch (param.type) {
                case ParameterType::Bool:
                case ParameterType::Trigger:
                    if (!d.is_boolean()) Fail(where, "the default of a " + type + " is true or false");
                    param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                    break;
                case ParameterType::Int:
                    if (!d.is_number_integer()) Fail(where, "the default of an int is a whole number");
                    param.defaultValue = static_cast<float>(d.get<int>());
                    break;
                case ParameterType::Float:
                    if (!d.is_number()) Fail(where, "the default of a float is a number");
                    param.defaultValue = d.get<float>();
                    break;
            }
        }
        def.parameters.push_back(param);
    }
}

// Splits the text into name, operator and value, then checks them against the parameter's type.
// Accepted forms are a bare name, "!name" for a bool, and a comparison. The parameters must have
// been read before.
Condition ParseCondition(const std::string& raw, const StateMachineDefinition& def, const std::string& where) {
    std::string text = Trim(raw);
    Condition c;
    std::string name, op, value;
    static const char* kOps[] = {"==", "!=", ">=", "<=", ">", "<"};
    size_t opAt = std::string::npos;
    // Finds the leftmost operator and, at the same position, the longest. In "speed >= 3" both
    // ">=" and ">" match at 6; the longer one wins, or the value would become "= 3". The size test
    // makes this independent of the order in kOps.
    for (const char* o : kOps) {
        size_t at = text.find(o);
        if (at != std::string::npos && (opAt == std::string::npos || at < opAt ||
                                        (at == opAt && std::string(o).size() > op.size()))) {
            opAt = at;
            op = o;
        }
    }
    bool negated = false;
    // Without an operator a leading '!' can only be a negation, since "!=" would have been found
    // above. "!isDead" gives the name "isDead" and negated.
    if (opAt == std::string::npos) {
        negated = !text.empty() && text[0] == '!';
        name = Trim(negated ? text.substr(1) : text);
    } else {
        name = Trim(text.substr(0, opAt));
        value = Trim(text.substr(opAt + op.size()));
    }
    // Catches an empty string, a lone "!" and a comparison with nothing before it, such as "> 3".
    if (name.empty()) Fail(where, "condition '" + raw + "' names no parameter");
    c.parameter = def.FindParameter(name);
    if (c.parameter < 0) Fail(where, "unknown parameter '" + name + "'");
    const ParameterType type = def.parameters[c.parameter].type;
    const std::string typed = "parameter '" + name + "' is a " + ParameterTypeName(type);

    // A bare name is a yes or no test, which suits bools and triggers; a number has to be compared
    // with something.
    if (op.empty()) {
        if (type == ParameterType::Trigger) {
            if (negated) Fail(where, typed + ": it is tested by its name alone");
            c.op = ConditionOp::IsTrue;
        } else if (type == ParameterType::Bool) {
            c.op = negated ? ConditionOp::IsFalse : ConditionOp::IsTrue;
        } else {
            Fail(where, typed + ": compare it with a number, as in '" + name + " > 0'");
        }
        return c;
    }
    switch (type) {
        // Fail throws, so this case does not run on into the bool case.
        case ParameterType::Trigger:
            Fail(where, typed + ": it is tested by its name alone");
        case ParameterType::Bool: {
            if (op != "==" && op != "!=") Fail(where, typed + ": compare it with == or != and true or false");
            if (value != "true" && value != "false") Fail(where, typed + ": compare it with true or false, not '" + value + "'");
            // Folds the four spellings into two tests. For "x != false" both comparisons are
            // false, so they agree and the result is IsTrue; for "x == false" they differ, giving
            // IsFalse.
            const bool wanted = (value == "true") == (op == "==");
            c.op = wanted ? ConditionOp::IsTrue : ConditionOp::IsFalse;
            return c;
        }
        case ParameterType::Float:
        case ParameterType::Int: {
            char* end = nullptr;
            // strtof stops at the first character it cannot use, so "3abc" leaves end at 'a' and
            // is refused. An empty value needs its own test because end then already sits on the
            // terminator. The isfinite test refuses "inf" and "nan", which strtof accepts.
            const float number = std::strtof(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(number))
                Fail(where, "condition '" + raw + "': '" + value + "' is not a number");
            // "2.0" passes for an int, as only the value has to be whole; "2.5" does not.
            if (type == ParameterType::Int && number != std::floor(number))
                Fail(where, typed + ": compare it with a whole number, not " + value);
            if (type == ParameterType::Float && (op == "==" || op == "!="))
                Fail(where, typed + ": compare it with > or < (floats are never exactly equal)");
            c.threshold = number;
            // op is one of the six in kOps, so what is left at the end of the chain is "!=".
            c.op = op == ">"    ? ConditionOp::Greater
                   : op == "<"  ? ConditionOp::Less
                   : op == ">=" ? ConditionOp::GreaterOrEqual
                   : op == "<=" ? ConditionOp::LessOrEqual
                   : op == "==" ? ConditionOp::Equal
                                : ConditionOp::NotEqual;
            return c;
        }
    }
    return c;
}

// Gives messages a layer prefix only when the file lists layers; a single-layer file has no layer
// name to point at.
std::string LayerPlace(const LayerDefinition& layer, bool several) {
    return several ? "layer '" + layer.name + "', " : "";
}

// Fills the layer's states in file order; their positions become the indices that transitions and
// defaultState store. def.clips must be set already, or a named clip counts as unknown.
void ReadStates(const json& src, LayerDefinition& layer, const StateMachineDefinition& def, const std::string& prefix) {
    auto it = src.find("states");
    if (it == src.end() || !it->is_array() || it->empty()) Fail(prefix + "states", "a layer needs a list of states");
    for (size_t i = 0; i < it->size(); ++i) {
        const json& s = (*it)[i];
        std::string where = prefix + "state " + std::to_string(i);
        RequireObject(s, where);
        StateDefinition state;
        state.name = RequireString(s, "name", where);
        where = prefix + "state '" + state.name + "'";
        CheckFields(s, where, {"name", "clip", "speed", "loop", "length"});
        // Tested before the state is added, so it compares with earlier states only.
        if (layer.FindState(state.name) >= 0) Fail(where, "a second state of that name");
        state.clipName = String(s, "clip", "", where);
        if (!state.clipName.empty()) {
            state.clip = def.clips ? def.clips->Find(state.clipName) : nullptr;
            if (!state.clip) Fail(where, "unknown clip '" + state.clipName + "'");
            // The clip supplies length and loop first, and the state's own fields then override
            // them. With a clip of 0.8 seconds the length is 0.8, unless the state says, for
            // example, "length": 1.2.
            state.length = state.clip->length;
            state.loop = state.clip->loop;
        }
        state.speed = Float(s, "speed", 1, where);
        state.loop = Bool(s, "loop", state.loop, where);
        state.length = Float(s, "length", state.length, where);
        // Normalized time divides by this length, so 0 must not get through.
        if (!(state.length > 0)) Fail(where, "length must be above 0");
        layer.states.push_back(std::move(state));
    }
}

// "any" has its special meaning only where allowAny is set, for "from". As a target it is looked
// up like an ordinary state name.
int StateIndex(const LayerDefinition& layer, const json& t, const char* key, const std::string& where, bool allowAny) {
    const std::string name = RequireString(t, key, where);
    if (allowAny && name == "any") return kAnyState;
    const int index = layer.FindState(name);
    if (index < 0) Fail(where, std::string("unknown ") + (std::string(key) == "from" ? "source" : "target") +
                                   " state '" + name + "'");
    return index;
}

// File order is kept because the machine takes the first transition that fits, so earlier entries
// have priority. The states are complete by now, so a transition may name a state from anywhere in
// the list.
void ReadTransitions(const json& src, LayerDefinition& layer, const StateMachineDefinition& def,
                     const std::string& prefix) {
    auto it = src.find("transitions");
    if (it == src.end()) return;
    if (!it->is_array()) Fail(prefix + "transitions", "expected a list");
    for (size_t i = 0; i < it->size(); ++i) {
        const json& t = (*it)[i];
        const std::string where = prefix + "transition " + std::to_string(i);
        RequireObject(t, where);
        CheckFields(t, where, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
        TransitionDefinition tr;
        tr.from = StateIndex(layer, t, "from", where, true);
        tr.to = StateIndex(layer, t, "to", where, false);
        if (auto c = t.find("conditions"); c != t.end()) {
            if (!c->is_array()) Fail(where, "conditions are a list of strings such as \"isDeath == true\"");
            for (size_t k = 0; k < c->size(); ++k) {
                const std::string at = where + ", condition " + std::to_string(k);
                if (!(*c)[k].is_string()) Fail(at, "expected a string such as \"speed > 0.1\"");
                tr.conditions.push_back(ParseCondition((*c)[k].get<std::string>(), def, at));
            }
        }
        // Presence is kept apart from the value: "exitTime": 0 counts as an exit time and is met
        // at once, while a missing one is not tested at all.
        tr.hasExitTime = t.contains("exitTime");
        tr.exitTime = Float(t, "exitTime", 0, where);
        if (tr.exitTime < 0) Fail(where, "exitTime must not be negative");
        tr.duration = Float(t, "duration", 0, where);
        if (tr.duration < 0) Fail(where, "duration must not be negative");
        // The machine consults this only for any-state transitions; one that names its own state
        // as source and target needs no permission.
        tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", false, where);
        // A transition with nothing to wait for would fire on every update.
        if (tr.conditions.empty() && !tr.hasExitTime) Fail(where, "needs conditions or an exitTime");
        layer.transitions.push_back(std::move(tr));
    }
}

// States come first, as transitions and the default state are looked up among them. The layer's
// name must be set before the call because the prefix is built from it.
void ReadLayer(const json& src, LayerDefinition& layer, const StateMachineDefinition& def, bool several) {
    const std::string prefix = LayerPlace(layer, several);
    ReadStates(src, layer, def, prefix);
    ReadTransitions(src, layer, def, prefix);
    // Without the field the layer keeps the index it was created with.
    if (src.contains("defaultState")) {
        const std::string name = String(src, "defaultState", "", prefix + "defaultState");
        layer.defaultState = layer.FindState(name);
        if (layer.defaultState < 0) Fail(prefix + "defaultState", "unknown state '" + name + "'");
    }
}

}  // namespace

// On success the definition is returned as pointer to const, so several machines can share it
// while each keeps its own values.
std::shared_ptr<const StateMachineDefinition> ParseStateMachine(const std::string& text, const std::string& sourceName,
                                                                std::string& error) {
    json doc;
    if (!ParseJsonText(text, sourceName, doc, error)) {
        return nullptr;
    }
    try {
        RequireObject(doc, "");
        auto def = std::make_shared<StateMachineDefinition>();
        def->name = sourceName;
        // The two layouts allow different fields, so a file that has "layers" and also "states" at
        // the top is refused and not half ignored.
        const bool layered = doc.contains("layers");
        if (layered)
            CheckFields(doc, "", {"parameters", "layers", "clips"});
        else
            CheckFields(doc, "", {"parameters", "defaultState", "states", "transitions", "clips"});
        ReadParameters(doc, *def);
        // The library exists even without "clips". It is then empty, and a state that names a clip
        // fails as unknown instead of meeting a null library.
        auto clips = std::make_shared<ClipLibrary>();
        if (doc.contains("clips")) ReadClipLibrary(doc["clips"], "", *clips);
        def->clips = clips;
        if (layered) {
            const json& layers = doc["layers"];
            if (!layers.is_array() || layers.empty()) Fail("layers", "expected a list of layers");
            for (size_t i = 0; i < layers.size(); ++i) {
                const std::string where = "layer " + std::to_string(i);
                RequireObject(layers[i], where);
                CheckFields(layers[i], where, {"name", "weight", "defaultState", "states", "transitions"});
                LayerDefinition layer;
                // An unnamed layer is called after its position, "Layer 0" for the first.
                layer.name = String(layers[i], "name", "Layer " + std::to_string(i), where);
                layer.weight = Float(layers[i], "weight", 1, where);
                // The weight is the share a higher layer takes when it is mixed over those below,
                // so it must be a fraction.
                if (layer.weight < 0 || layer.weight > 1) Fail(where, "weight must lie in 0..1");
                ReadLayer(layers[i], layer, *def, true);
                def->layers.push_back(std::move(layer));
            }
        } else {
            LayerDefinition layer;
            layer.name = "Base Layer";
            // The document itself stands in for the layer: its "states", "transitions" and
            // "defaultState" have the same form as inside a "layers" entry.
            ReadLayer(doc, layer, *def, false);
            def->layers.push_back(std::move(layer));
        }
        return def;
    } catch (const AnimationAssetError& e) {
        // Puts the source name in front of the place and problem, giving for example "door: state
        // 2: ..." for a source called door.
        error = sourceName + ": " + e.what();
        return nullptr;
    }
}

}  // namespace engine
