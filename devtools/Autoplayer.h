#pragma once
// A player of our own for headless runs, scenario tests and benchmarks. Like a person it looks only at
// the screen (a ScreenPicture of what is drawn, taken once a frame) and makes of it what a player
// would (LevelSight): the heroine, the ground by its looks, thorns, snowflakes, tornadoes, updrafts,
// the exit marks of teleports, and the strip's offers, green (free) or red (blocked). Speeds it
// judges from how things move from one frame to the next, and her jump it learns by watching
// (JumpWatcher): at the start it tries the button once where she stands; how long cracked stone holds
// it learns from the stones it sees give way (CrackWatcher). Like a person it acts only
// through input: taps at screen points on the strip's offers and presses of the "Jump" button, queued
// into the input system at the start of each frame; or, with the keyboard or a gamepad, the row keys
// or buttons of those offers and the jump key or button (PlayerDevice).
//
// What it has learnt, as a player learns it: it lays the higher platforms where snowflakes float and
// times a jump to catch the ones over her head; it hops off cracked stone before it crumbles, unless
// she walks onto firm ground first; it does not count on a jump while she slides on ice, sticks in glue
// or rides the updraft, so it keeps the path laid on ahead of her and climbs no step right after ice or
// glue; it lays ice or glue only once it sees what follows, and not where thorns follow at its level
// (the row is blocked there and she could not climb away); it jumps out of a tornado over the
// bouncer in front once the wind lets her; and
// while a teleport has hidden her it keeps laying the path beyond the exit mark where she will come out.
#include <optional>

#include "devtools/AutoplaySkill.h"
#include "devtools/CrackWatcher.h"
#include "devtools/JumpWatcher.h"
#include "devtools/LevelSight.h"
#include "devtools/PlayerDevice.h"
#include "devtools/ScreenPicture.h"

#include "engine/core/vec.h"
#include "engine/input/input_system.h"

namespace nilo {

struct AutoplayerSettings {
    float leadDistance = 6.0f;  // keep the path end this far ahead of the heroine
    float tapInterval = 0.2f;   // game seconds between taps: the probe reports and the slot refills
    float jumpReach = 0.7f;     // a wall this close ahead of her front is jumped
    bool seekSnowflakes = true; // lay and jump for the snowflakes (off: the plain route)
    AutoplaySkill skill;        // expert unless set: acts at once, exactly
    unsigned seed = 1;          // of the skill's random hands
    AutoplayInput input = AutoplayInput::Pointer;  // the device it plays with
};

class Autoplayer : public engine::InputFeed {
public:
    explicit Autoplayer(AutoplayerSettings settings = {})
        : settings_(settings), hands_(settings.skill, settings.seed), device_(settings.input) {}

    void Feed(engine::Engine& engine, engine::InputState& state) override;

    int Taps() const { return taps_; }
    int Jumps() const { return jumps_; }

private:
    using Piece = LevelSight::Piece;
    using Offer = LevelSight::Offer;

    bool ShouldJump(const LevelSight& sight) const;
    // The same sight `seconds` later, as far as the world's scrolling goes.
    LevelSight Ahead(const LevelSight& sight, float seconds) const;
    // Whether to press Jump this frame, with the skill's timing error.
    bool JumpNow(const LevelSight& sight, double now);
    // Whether, standing on cracked stone, she walks onto firm ground at its level before the stone
    // gives way, by the hold seen of stones before.
    bool ReachesFirmGround(const LevelSight& sight, const Piece& stone) const;
    // Whether a jump now comes down on ground, not on `givingWay`, with nothing deadly in the arc.
    bool LandingIsSafe(const LevelSight& sight, const Piece* givingWay = nullptr) const;
    const Piece* StandingOn(const LevelSight& sight) const;
    // The height whose walking level carries her through a snowflake over [from, to], or 0.
    int SnowflakeHeight(const LevelSight& sight, float from, float to) const;
    // Where the next tapped platform will go: the end of the path laid so far, over fixed ground
    // that lies right behind it; the height of the path there, and whether it ends on ice or glue.
    struct PathTip {
        float end = 0;
        int height = 1;
        bool slippery = false;
    };
    PathTip PathEnd(const LevelSight& sight) const;
    // Whether ice or glue laid at `from` on `height` is seen to lead on to no thorns at its level.
    bool IceIsSafeAt(const LevelSight& sight, float from, int height) const;
    const Offer* ChooseOffer(const LevelSight& sight, const PathTip& tip) const;
    int HeightOf(float top) const;
    // Where the plate tapped last went: into the world (the path's new end), or nowhere.
    void FollowTappedPlate(const LevelSight& sight, double now);
    void Tap(engine::Engine& engine, engine::InputState& state, engine::Vec2 at, const engine::SceneObject* offer, double now);

    AutoplayerSettings settings_;
    SkillHands hands_;
    PlayerDevice device_;
    ScreenPicture picture_;
    LevelSight sight_;  // this frame's, kept so its lists keep their room
    SightReader reader_;
    JumpWatcher jump_;
    CrackWatcher cracks_;
    // A tap decided on and not yet carried out (the player's reaction time).
    struct PlannedTap {
        engine::Vec2 aim;
        const engine::SceneObject* offer = nullptr;
        double due = 0;
    };
    std::optional<PlannedTap> plannedTap_;
    std::optional<float> jumpOffset_;  // of the next jump, drawn when it is first needed
    double jumpDue_ = -1;              // a late jump waiting for its moment
    float gameSpeed_ = 1;              // the game-speed assist: the world's time per second of the player's
    // The plate tapped last, told apart by sight: it is the path's end once it lies in the world.
    const engine::SceneObject* lastLaid_ = nullptr;
    const engine::SceneObject* pendingTap_ = nullptr;  // tapped, not yet seen in the world
    double tappedAt_ = 0;
    double lastTapTime_ = -1e9;
    bool baseKnown_ = false;
    float baseTop_ = 0;  // the top of height 1: the ground she starts on
    int taps_ = 0;
    int jumps_ = 0;
};

// Adds an autoplayer to the engine's input (installing the input system if needed).
Autoplayer& InstallAutoplayer(engine::Engine& engine, AutoplayerSettings settings = {});

}  // namespace nilo
