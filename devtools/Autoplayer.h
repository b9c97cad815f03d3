#pragma once
// A player of our own for headless runs, scenario tests and benchmarks. Like a person it looks only at
// the screen: the offers in the strip and whether each is blocked (red) or free (green), and the world
// ahead of the heroine (the path laid so far, fixed ground, gaps, deadly things, snowflakes, the kinds
// of platform by their look). Like a person it acts only through input: taps at screen points on the
// strip's offers and presses of the "Jump" button, queued into the input system at the start of each
// frame.
//
// What it has learnt, as a player learns it: it lays the higher platforms where snowflakes float and
// times a jump to catch the ones over her head; it hops off cracked stone before it crumbles; it does
// not count on a jump while she slides on ice, sticks in glue or rides the updraft, so it keeps the path
// laid on ahead of her; it jumps out of a tornado over the bouncer in front once the wind lets her; and
// while a teleport has hidden her it keeps laying the path beyond the exit mark where she will come out.
#include <optional>
#include <string>
#include <vector>

#include "devtools/AutoplaySkill.h"

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/vec.h"
#include "engine/input/input_system.h"

namespace engine {
class Camera;
}

namespace nilo {

struct AutoplayerSettings {
    float leadDistance = 6.0f;  // keep the path end this far ahead of the heroine
    float tapInterval = 0.2f;   // game seconds between taps: the probe reports and the slot refills
    float jumpReach = 0.7f;     // a wall this close ahead of her front is jumped
    bool seekSnowflakes = true; // lay and jump for the snowflakes (off: the plain route)
    AutoplaySkill skill;        // expert unless set: acts at once, exactly
    unsigned seed = 1;          // of the skill's random hands
};

class Autoplayer : public engine::InputFeed {
public:
    explicit Autoplayer(AutoplayerSettings settings = {}) : settings_(settings), hands_(settings.skill, settings.seed) {}

    void Feed(engine::Engine& engine, engine::InputState& state) override;

    int Taps() const { return taps_; }
    int Jumps() const { return jumps_; }

    // What it sees, in world units.
    struct Piece {
        engine::Rect box;  // the collider's bounds
        const engine::SceneObject* object = nullptr;
        bool cracked = false;   // cracked stone: it gives way soon after she lands
        bool slippery = false;  // ice or glue: no jumping from it
        bool scenery = false;   // ground the placement cursor does not know (ledges, pads)
    };
    struct Offer {
        int height = 0;
        bool selectable = false;
        engine::Vec2 screen;  // where to tap
        const engine::SceneObject* object = nullptr;
    };

private:
    struct View {
        engine::Vec2 heroine;  // centre
        engine::Vec2 velocity;
        float feet = 0;
        float front = 0;  // her right side
        bool grounded = false;
        bool canJump = true;
        bool hidden = false;     // a teleport has taken her: the heroine stands for its exit mark
        bool inTornado = false;
        float worldSpeed = 0;    // how fast the world comes at her
        float jumpSpeed = 0;     // her take-off speed and the pull down on her, as seen in her jumps
        float gravity = 0;
        std::vector<Piece> ground;
        std::vector<engine::Rect> deadly;
        std::vector<engine::Vec2> flakes;
        std::vector<Offer> offers;
        bool stripOpen = false;
    };
    bool Look(engine::Engine& engine, View& view) const;
    bool ShouldJump(const View& view) const;
    // The same view `seconds` later, as far as the world's scrolling goes.
    View Ahead(const View& view, float seconds) const;
    // Whether to press Jump this frame, with the skill's timing error.
    bool JumpNow(const View& view, double now);
    // Time after take-off at which her centre has risen by dy (the top of the jump if dy is beyond it).
    float TimeToRise(const View& view, float dy) const;
    bool LandingIsSafe(const View& view) const;
    const Piece* StandingOn(const View& view) const;
    // The height whose walking level carries her through a snowflake over [from, to], or 0.
    int SnowflakeHeight(const View& view, float from, float to) const;
    // Where the next tapped platform will go: the end of the path laid so far, over fixed ground
    // that lies right behind it.
    float PathEnd(const View& view, int& heightAtEnd) const;
    const Offer* ChooseOffer(const View& view, int pathHeight) const;
    int HeightOf(float top) const;

    AutoplayerSettings settings_;
    SkillHands hands_;
    // A tap decided on and not yet carried out (the player's reaction time).
    struct PlannedTap {
        engine::Vec2 aim;
        engine::Ref<engine::SceneObject> offer;
        double due = 0;
    };
    std::optional<PlannedTap> plannedTap_;
    std::optional<float> jumpOffset_;  // of the next jump, drawn when it is first needed
    double jumpDue_ = -1;              // a late jump waiting for its moment
    engine::Ref<engine::SceneObject> lastLaid_;
    engine::Ref<engine::SceneObject> pendingTap_;
    double lastTapTime_ = -1e9;
    bool jumpHeld_ = false;
    bool baseKnown_ = false;
    float baseTop_ = 0;  // the top of height 1: the ground she starts on
    int taps_ = 0;
    int jumps_ = 0;
};

// Adds an autoplayer to the engine's input (installing the input system if needed).
Autoplayer& InstallAutoplayer(engine::Engine& engine, AutoplayerSettings settings = {});

}  // namespace nilo
