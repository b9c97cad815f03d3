// The skill of the autoplayer's hands: names, and the size and spread of a person's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "devtools/AutoplaySkill.h"

using namespace nilo;

namespace {

// Checks the skill presets and the errors that SkillHands draws from them. Parse turns a name into
// a level, Of turns a level into its numbers, and SkillHands adds a seed to produce tap points,
// jump offsets and look-ahead distances. Names must match exactly, so "Human" and the empty string
// give no level. The tests that draw at random use fixed seeds and compare two hands with the same
// seed, which agree as long as both get the same calls in the same order.
TEST(AutoplaySkill, NamesAndTheirPlayers) {
    struct Case {
        const char* name;
        std::optional<SkillLevel> level;
        float reaction;
    } cases[] = {{"expert", SkillLevel::Expert, 0}, {"human", SkillLevel::Human, 0.25f},
                 {"beginner", SkillLevel::Beginner, 0.45f}, {"Human", std::nullopt, 0}, {"", std::nullopt, 0},
                 {"pro", std::nullopt, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutoplaySkill::Parse(c.name), c.level);
        // Rows without a level have no preset to look up; their reaction value is only a filler.
        if (c.level) {
            EXPECT_FLOAT_EQ(AutoplaySkill::Of(*c.level).reactionSeconds, c.reaction);
        }
    }
    const AutoplaySkill human = AutoplaySkill::Of(SkillLevel::Human);
    EXPECT_FLOAT_EQ(human.jumpErrorSeconds, 0.05f);
    EXPECT_GT(human.tapErrorPixels, 0);
    EXPECT_LE(human.tapErrorPixels, 6);
}

TEST(AutoplaySkill, AnExpertsHandsAreExact) {
    SkillHands hands(AutoplaySkill::Of(SkillLevel::Expert), 7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(hands.TapAt({100, 200}), (engine::Vec2{100, 200}));
        EXPECT_EQ(hands.JumpOffset(), 0);
    }
}

TEST(AutoplaySkill, APersonsErrorsStayWithinTheirBoundsSpreadBothWaysAndRepeatBySeed) {
    const AutoplaySkill human = AutoplaySkill::Of(SkillLevel::Human);
    SkillHands hands(human, 3), again(human, 3), other(human, 4);
    int early = 0, late = 0, missed = 0, differs = 0;
    for (int i = 0; i < 200; ++i) {
        const engine::Vec2 tap = hands.TapAt({100, 200});
        const float miss = std::hypot(tap.x - 100, tap.y - 200);
        // The bound is on the straight distance: a tap at (103, 204) is 5 pixels off, not 7.
        EXPECT_LE(miss, human.tapErrorPixels + 1e-4f);
        missed += miss > 0.5f;
        EXPECT_EQ(again.TapAt({100, 200}), tap) << "the same seed, the same run";
        differs += other.TapAt({100, 200}) != tap;

        const float jump = hands.JumpOffset();
        EXPECT_LE(std::fabs(jump), human.jumpErrorSeconds + 1e-6f);
        EXPECT_EQ(again.JumpOffset(), jump);
        // The result is dropped; the call keeps this hand drawing in the same order as the other
        // two.
        other.JumpOffset();
        early += jump < -0.01f;
        late += jump > 0.01f;
    }
    EXPECT_GT(missed, 150);
    EXPECT_GT(differs, 150);
    // Spread evenly over 0.05 s either way, about 80 of 200 offsets would pass 0.01 on each side,
    // so 40 leaves room.
    EXPECT_GT(early, 40);
    EXPECT_GT(late, 40);
}

TEST(AutoplaySkill, APersonKeepsThePathLessFarAheadTheLessPractisedAndNotAlwaysAsFar) {
    const AutoplaySkill human = AutoplaySkill::Of(SkillLevel::Human);
    const AutoplaySkill beginner = AutoplaySkill::Of(SkillLevel::Beginner);
    ASSERT_GT(beginner.leadDistance, 0);
    EXPECT_LT(beginner.leadDistance, human.leadDistance);
    constexpr float kPlanner = 6;
    EXPECT_LT(human.leadDistance * (1 + human.leadSpread), kPlanner) << "a person looks less far ahead than the planner";

    SkillHands expert(AutoplaySkill::Of(SkillLevel::Expert), 5);
    SkillHands hands(human, 5), again(human, 5);
    float lowest = kPlanner, highest = 0;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(expert.Lead(kPlanner), kPlanner);
        const float lead = hands.Lead(kPlanner);
        EXPECT_EQ(hands.Lead(kPlanner), lead) << "the same until a tap is chosen";
        EXPECT_EQ(again.Lead(kPlanner), lead) << "the same seed, the same run";
        EXPECT_GE(lead, human.leadDistance * (1 - human.leadSpread) - 1e-4f);
        EXPECT_LE(lead, human.leadDistance * (1 + human.leadSpread) + 1e-4f);
        lowest = std::min(lowest, lead);
        highest = std::max(highest, lead);
        // Lets the next Lead draw a new distance; both hands need it to stay in step.
        hands.Decided();
        again.Decided();
    }
    // The full range is twice distance times spread, so the draws must cover more than half of it.
    EXPECT_GT(highest - lowest, human.leadDistance * human.leadSpread) << "her attention comes and goes";
}

}  // namespace
