/*
 * Stores keyframes and interpolates between them with cubic Hermite segments. Both the constructor
 * and FromJson add keys through AddKey, which keeps them sorted with no two at the same time;
 * Evaluate's binary search and its division by the segment length depend on that. FromJson checks
 * its input more strictly than AddKey does, and names the key at fault.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const auto& k : keys) AddKey(k);
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key that is not earlier than the new one: either the key to replace or the
    // place to insert before.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time)
        *at = key;
    else
        keys_.insert(at, key);
}

float AnimationCurve::StartTime() const { return keys_.empty() ? 0 : keys_.front().time; }
float AnimationCurve::EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The tests above leave a time strictly between the first and last keys, so `next` has a key
    // before it and is not the end. A time exactly on a key starts the segment there: with keys at
    // 0, 1 and 2, time 1 gives a = 1 and b = 2.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Must come before the blend, where an infinite tangent would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    const float span = b.time - a.time;
    const float t = (time - a.time) / span;
    const float t2 = t * t, t3 = t2 * t;
    // Hermite weights. Halfway, at t = 0.5, they are 0.5, 0.125, 0.5 and -0.125. From value 0 at
    // time 0 to 10 at time 2 with flat tangents, time 1 gives 5; an outTangent of 4 adds 0.125 * 2
    // * 4 = 1, making 6.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per second; the unit segment needs them scaled by its length.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {

// Short and as written: 0.9, not the 0.8999999761581421 a float becomes as a double.
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

bool ReadNumber(const nlohmann::json& j, const char* what, size_t index, float& out, std::string& error) {
    if (!j.is_number()) {
        error = "key " + std::to_string(index) + ": " + what + " must be a number, not " + j.dump();
        return false;
    }
    out = j.get<float>();
    // Only time has to be finite, because segment lengths are differences of times; an infinite
    // tangent is allowed and means a hold.
    if (!std::isfinite(out) && std::string(what) == "time") {
        error = "key " + std::to_string(index) + ": time must be finite";
        return false;
    }
    return true;
}

bool ReadKey(const nlohmann::json& j, size_t index, Keyframe& key, std::string& error) {
    if (j.is_array()) {
        if (j.size() < 2 || j.size() > 4) {
            error = "key " + std::to_string(index) + ": expected [time, value, inTangent, outTangent], got " +
                    std::to_string(j.size()) + " numbers";
            return false;
        }
        static const char* names[] = {"time", "value", "inTangent", "outTangent"};
        float* fields[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
        // Fields are filled by position, so tangents left off keep Keyframe's default of 0.
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadNumber(j[i], names[i], index, *fields[i], error)) return false;
        return true;
    }
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& name = it.key();
            float* field = name == "time"         ? &key.time
                           : name == "value"      ? &key.value
                           : name == "inTangent"  ? &key.inTangent
                           : name == "outTangent" ? &key.outTangent
                                                  : nullptr;
            // Refusing unknown names reports a misspelt tangent instead of leaving it at 0.
            if (!field) {
                error = "key " + std::to_string(index) + ": unknown field '" + name + "'";
                return false;
            }
            if (!ReadNumber(it.value(), name.c_str(), index, *field, error)) return false;
        }
        // Both default to 0, so without this check a missing one would pass as a real 0.
        if (!j.contains("time") || !j.contains("value")) {
            error = "key " + std::to_string(index) + ": needs both \"time\" and \"value\"";
            return false;
        }
        return true;
    }
    error = "key " + std::to_string(index) + ": expected an array or an object, not " + j.dump();
    return false;
}

}  // namespace

bool AnimationCurve::FromJson(const nlohmann::json& data, AnimationCurve& out, std::string& error) {
    if (!data.is_array()) {
        error = "a curve is a list of keys, not " + std::string(data.type_name());
        return false;
    }
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < data.size(); ++i) {
        Keyframe key;
        if (!ReadKey(data[i], i, key, error)) return false;
        // Checked here because AddKey would quietly sort a late key or replace one at an equal
        // time. Times 0, 0.9, 0.5 fail at key 2.
        if (!keys.empty() && key.time <= keys.back().time) {
            error = "key " + std::to_string(i) + ": time " + Number(key.time) + " is not after " + Number(keys.back().time);
            return false;
        }
        keys.push_back(key);
    }
    // `out` is assigned only once every key has passed, so a failed read leaves the caller's curve
    // as it was.
    out = AnimationCurve(std::move(keys));
    return true;
}

}  // namespace engine
