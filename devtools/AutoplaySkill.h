#pragma once
// How well the autoplayer plays: an expert acts the moment it sees what to do; a person sees a need
// a moment late, taps a few pixels off the point she aims at, and presses Jump a little early or late.
// The autoplayer decides as before and hands each decision to this model, which says when and where
// it is carried out. With the finishing rates of `human` and `beginner` over many seeds the levels'
// difficulty is measured instead of guessed (tools/skill_rates.sh).
#include <optional>
#include <random>
#include <string>

#include "engine/core/vec.h"

namespace nilo {

enum class SkillLevel { Expert, Human, Beginner };

struct AutoplaySkill {
    float reactionSeconds = 0;  // from seeing that a platform is needed to tapping its offer
    float tapErrorPixels = 0;   // a tap lands this far from its aim, at most
    float jumpErrorSeconds = 0; // a jump is pressed up to this much before or after its moment

    static AutoplaySkill Of(SkillLevel level);
    // "expert", "human", "beginner"; nothing for any other name.
    static std::optional<SkillLevel> Parse(const std::string& name);
};

// The random side of one player's hands, from a seed, so a run repeats exactly.
class SkillHands {
public:
    SkillHands(AutoplaySkill skill, unsigned seed) : skill_(skill), random_(seed * 2654435761u + 17u) {}

    const AutoplaySkill& Skill() const { return skill_; }
    // Where a tap aimed at `aim` lands.
    engine::Vec2 TapAt(engine::Vec2 aim);
    // How far from its right moment the next jump is pressed: negative early, positive late.
    float JumpOffset();

private:
    AutoplaySkill skill_;
    std::mt19937 random_;
};

}  // namespace nilo
