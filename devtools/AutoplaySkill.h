#pragma once
// How well the autoplayer plays: an expert acts the moment it sees what to do and keeps the path laid
// far ahead; a person lays the next platform only when the path's end comes near her, sees that need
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
    // A person taps the next platform once the path ends about this close ahead of her (world
    // units, so a faster world leaves her less time); 0 keeps the planner's own lead. Her attention
    // comes and goes: each time it is drawn anew within this share either side.
    float leadDistance = 0;
    float leadSpread = 0;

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
    // How close the path's end may come before the next platform is tapped: the planner's own lead
    // for an expert, a person's for the others, the same until `Decided` says a tap was chosen.
    float Lead(float plannerLead);
    void Decided() { lead_.reset(); }

private:
    AutoplaySkill skill_;
    std::mt19937 random_;
    std::optional<float> lead_;
};

}  // namespace nilo
