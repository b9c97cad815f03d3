/*
 * Maps a level to its numbers, then scatters taps, jump times and leads around the planner's
 * choices. All draws share one generator, so a seeded run repeats only if the calls keep their
 * order. A setting of zero or less returns early without drawing.
 */
#include "devtools/AutoplaySkill.h"

#include <cmath>
#include <numbers>

namespace nilo {

AutoplaySkill AutoplaySkill::Of(SkillLevel level) {
    switch (level) {
        case SkillLevel::Expert: return {};
        case SkillLevel::Human: return {0.25f, 4.0f, 0.05f, 3.75f, 0.3f};
        case SkillLevel::Beginner: return {0.45f, 4.0f, 0.05f, 2.8f, 0.3f};
    }
    return {};
}

std::optional<SkillLevel> AutoplaySkill::Parse(const std::string& name) {
    if (name == "expert") return SkillLevel::Expert;
    if (name == "human") return SkillLevel::Human;
    if (name == "beginner") return SkillLevel::Beginner;
    return std::nullopt;
}

engine::Vec2 SkillHands::TapAt(engine::Vec2 aim) {
    if (skill_.tapErrorPixels <= 0) return aim;
    // Uniform over the disc: a person's miss has no favourite direction.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The square root spreads taps evenly by area: with a 4-pixel error, a draw of 0.25 gives
    // radius 2, which encloses a quarter of the disc.
    const float r = skill_.tapErrorPixels * std::sqrt(unit(random_));
    const float a = 2 * std::numbers::pi_v<float> * unit(random_);
    return {aim.x + r * std::cos(a), aim.y + r * std::sin(a)};
}

float SkillHands::JumpOffset() {
    if (skill_.jumpErrorSeconds <= 0) return 0;
    std::uniform_real_distribution<float> offset(-skill_.jumpErrorSeconds, skill_.jumpErrorSeconds);
    return offset(random_);
}

float SkillHands::Lead(float plannerLead) {
    if (skill_.leadDistance <= 0) return plannerLead;
    // Drawn once per decision: a fresh draw each frame would soon hit a large lead and tap early.
    if (!lead_) {
        std::uniform_real_distribution<float> share(1 - skill_.leadSpread, 1 + skill_.leadSpread);
        lead_ = skill_.leadDistance * share(random_);
    }
    return *lead_;
}

}  // namespace nilo
