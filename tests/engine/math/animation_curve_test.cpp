/*
 * Checks curves made of keys with a time, a value and two tangents: their values at, between and
 * beyond the keys, and how they are read from JSON. The expected midpoints are worked out by hand
 * from the cubic Hermite formula. Keys are kept in time order with one key per time, but the two
 * ways in differ: AddKey sorts and replaces, while FromJson refuses a time that is not after the
 * one before. A failed read names the key by its index, counted from 0.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The camera shake's damping curve.
AnimationCurve Damper() { return AnimationCurve({{0, 1, 0, 0}, {0.9f, 0.33f, -2, -2}, {1, 0, -5.65f, -5.65f}}); }

TEST(AnimationCurveTest, PassesThroughItsKeys) {
    const AnimationCurve c = Damper();
    EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.9f), 0.33f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 0);
}

TEST(AnimationCurveTest, MidpointsFollowTheHermiteTangents) {
    // Midpoint of a segment: (v0 + v1) / 2 + span * (out0 - in1) / 8.
    const AnimationCurve c = Damper();
    // Here out0 is 0 and in1 is -2, so the tangents add 0.9 * (0 + 2) / 8 = 0.225 to the mean of
    // 0.665. Tangents are slopes per unit of time, which is why the span scales them.
    EXPECT_NEAR(c.Evaluate(0.45f), 0.5f + 0.165f + 0.9f * 2 / 8, 1e-5f);           // 0.89
    EXPECT_NEAR(c.Evaluate(0.95f), 0.165f + 0.1f * (-2 + 5.65f) / 8, 1e-5f);       // 0.210625
    // A line with matching tangents stays a line.
    const AnimationCurve line({{0, 0, 1, 1}, {2, 2, 1, 1}});
    for (float t : {0.1f, 0.5f, 1.3f, 1.9f}) EXPECT_NEAR(line.Evaluate(t), t, 1e-6f);
}

TEST(AnimationCurveTest, ClampsOutsideTheKeys) {
    const AnimationCurve c = Damper();
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(3).Evaluate(10), 3);
    // A curve without keys gives 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // The infinite tangent leaves the first key, so the value stays 1 right up to the next key and
    // jumps to 5 exactly at time 1. Put into the Hermite formula, infinity would give no usable
    // number, so this needs a path of its own.
    const AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
}

TEST(AnimationCurveTest, KeysAddedOutOfOrderAreSorted) {
    AnimationCurve c;
    c.AddKey({1, 10, 0, 0});
    c.AddKey({0, 0, 0, 0});
    c.AddKey({1, 20, 0, 0});  // replaces the key at 1
    ASSERT_EQ(c.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 20);
    // Flat tangents give the plain mean, (0 + 20) / 2 = 10. Had the replaced key still counted,
    // the result would be 5.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 10);
}

TEST(AnimationCurveTest, ReadsArraysAndObjectsFromJson) {
    AnimationCurve c;
    std::string error;
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(R"([[0, 1, 0, 0], [0.9, 0.33, -2, -2], [1, 0]])"), c, error))
        << error;
    EXPECT_FLOAT_EQ(c.Evaluate(0.9f), 0.33f);
    // The last key was given as [1, 0] only, and tangents left out are 0.
    EXPECT_FLOAT_EQ(c.Keys()[2].inTangent, 0);
    // Reads into the same curve again: the new keys replace the old ones.
    ASSERT_TRUE(AnimationCurve::FromJson(
        nlohmann::json::parse(R"([{"time": 0, "value": 2}, {"time": 1, "value": 4, "inTangent": 2}])"), c, error))
        << error;
    EXPECT_FLOAT_EQ(c.Evaluate(1), 4);
    EXPECT_FLOAT_EQ(c.Keys()[1].inTangent, 2);
}

TEST(AnimationCurveTest, JsonErrorsNameTheKey) {
    // Every text is valid JSON, so the errors come from FromJson and not from the parser. The
    // misspelt 'valeu' must be refused by name; the same key also lacks its value, and the unknown
    // field is what gets reported.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"time": 0})", "a curve is a list of keys"},
        {R"([[0, 1], [0.5]])", "key 1: expected [time, value, inTangent, outTangent]"},
        {R"([[0, 1], [0.5, "high"]])", "key 1: value must be a number"},
        {R"([[0, 1], [0.9, 2], [0.5, 3]])", "key 2: time 0.5 is not after 0.9"},
        {R"([{"time": 0, "valeu": 1}])", "key 0: unknown field 'valeu'"},
        {R"([{"time": 0}])", "key 0: needs both"},
        {R"([7])", "key 0: expected an array or an object"},
    };
    for (const auto& c : cases) {
        AnimationCurve curve = AnimationCurve::Constant(9);
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(c.json), curve, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " gave: " << error;
        EXPECT_FLOAT_EQ(curve.Evaluate(0), 9) << "a failed read leaves the curve as it was";
    }
}

}  // namespace
}  // namespace engine
