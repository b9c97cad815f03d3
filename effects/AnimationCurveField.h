#pragma once
// Lets a component expose an AnimationCurve as a designer field: scenes write it as a list of keys
// [[time, value, inTangent, outTangent], ...], the same form the animation files use.
#include <nlohmann/json.hpp>

#include "engine/core/reflection.h"
#include "engine/math/animation_curve.h"

namespace engine {

template <>
struct FieldTraits<AnimationCurve> {
    static bool Read(AnimationCurve& out, const Json& j, const ReferenceResolver&, FieldError& err) {
        AnimationCurve curve;
        std::string message;
        if (!AnimationCurve::FromJson(j, curve, message)) return err.message = message, false;
        out = std::move(curve);
        return true;
    }
    static Json Write(const AnimationCurve& v) {
        Json keys = Json::array();
        for (const Keyframe& k : v.Keys()) keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
        return keys;
    }
    static void Copy(const AnimationCurve& src, AnimationCurve& dst, const CopyMap&) { dst = src; }
};

}  // namespace engine
