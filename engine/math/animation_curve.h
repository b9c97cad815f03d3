#pragma once
// A value over time drawn through keys with cubic Hermite segments: each key has a time, a value and
// the slopes going in and coming out, so a designer can shape ease-ins and overshoots with few keys.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; a key at the time of an existing one replaces it.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }

    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    // Time of the first and last key (0 for an empty curve).
    float StartTime() const;
    float EndTime() const;

    // Before the first key the first value holds, after the last key the last one; an empty curve
    // is 0 everywhere. An infinite tangent on either side makes the segment a step (hold).
    float Evaluate(float time) const;

    // Reads [[t, v, in, out], ...] (in and out may be left off: 0) or [{"time", "value",
    // "inTangent", "outTangent"}, ...]. Times must increase. On a problem returns false and names
    // the key and what is wrong in error ("key 2: time 0.5 is not after 0.9").
    static bool FromJson(const nlohmann::json& data, AnimationCurve& out, std::string& error);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
