#include "devtools/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"

namespace nilo {

namespace {

constexpr float kSameLevel = 0.15f;   // tops this close are one walking level
constexpr int kMaxChain = 12;
constexpr int kHighestRow = 9;
constexpr float kHopMargin = 0.15f;   // seconds to spare when she walks off cracked stone
constexpr float kRoomToWait = 1.2f;   // path laid this far ahead of her leaves time to wait for a row
constexpr float kHalfHeight = 0.48f;  // her centre above her feet
constexpr float kFlakeReach = 0.55f;  // a flake this close to her centre (vertically) is touched
constexpr float kStepToFlake = 1.5f;  // a flake this close past a step up is flown over by the climb
constexpr float kWallToCentre = 1.0f; // the climb starts with the wall about this far ahead of her
constexpr double kFirstLook = 0.1;    // the practice press waits for the level to settle
constexpr double kLongestUnseen = 3;  // seconds a tapped plate may take to come into view
constexpr float kSeenPastIce = 5.0f;  // ice or glue is laid once this much past its start is in view
constexpr float kMeetsEdge = 0.05f;   // the level's ground starting this close to the path's end is met by it
constexpr float kPlatformReach = 2.0f; // a platform of the pool this far ahead is found by the probe and skipped

float Top(const engine::Rect& r) { return r.y + r.h; }
float Right(const engine::Rect& r) { return r.x + r.w; }

}  // namespace

Autoplayer& InstallAutoplayer(engine::Engine& engine, AutoplayerSettings settings) {
    return *engine::InputSystem::Install(engine).AddFeed(std::make_unique<Autoplayer>(settings));
}

int Autoplayer::HeightOf(float top) const { return static_cast<int>(std::lround(top - baseTop_)) + 1; }

Autoplayer::PathTip Autoplayer::PathEnd(const LevelSight& sight) const {
    PathTip tip{sight.heroine.x, 1, false};
    float top = sight.feet;
    const engine::SceneObject* current = lastLaid_;
    bool found = false;
    if (current) {
        for (const Piece& p : sight.ground)
            if (p.identity == current) tip.end = Right(p.box), top = Top(p.box), tip.slippery = p.slippery, found = true;
    }
    if (!found) {
        // Nothing laid yet (or it has scrolled away): the end of the ground she is on.
        for (const Piece& p : sight.ground)
            if (!p.scenery && p.box.x <= sight.heroine.x && Right(p.box) >= sight.heroine.x && Top(p.box) <= sight.feet + kSameLevel)
                if (!found || Top(p.box) > top)
                    tip.end = Right(p.box), top = Top(p.box), tip.slippery = p.slippery, current = p.identity, found = true;
    }
    // The cursor jumps over ground that already lies at its place; follow it the same way. The
    // level's own ground further on waits for the path to meet its edge (the next platform is laid
    // to end there), and once met the path goes on from its far edge.
    for (int i = 0; i < kMaxChain; ++i) {
        const Piece* next = nullptr;
        for (const Piece& p : sight.ground)
            if (!p.scenery && p.identity != current && p.box.x <= tip.end + (p.fixed ? kMeetsEdge : kPlatformReach) &&
                Right(p.box) > tip.end + 0.3f &&
                (p.fixed || tip.end < p.box.x + 1.0f))
                if (!next || p.box.x < next->box.x) next = &p;
        if (!next) break;
        tip.end = next->fixed ? Right(next->box) : tip.end + next->box.w;
        top = Top(next->box);
        tip.slippery = next->slippery;
        current = next->identity;
    }
    tip.height = std::clamp(HeightOf(top), 1, kHighestRow);
    return tip;
}

int Autoplayer::SnowflakeHeight(const LevelSight& sight, float from, float to) const {
    if (!settings_.seekSnowflakes) return 0;
    for (const engine::Vec2& f : sight.flakes) {
        if (f.x < from || f.x > to) continue;
        // Walking on height h her centre passes at the top of h plus her half height.
        const float rel = f.y - kHalfHeight - baseTop_;
        const int h = static_cast<int>(std::lround(rel)) + 1;
        if (h >= 1 && std::fabs(rel - static_cast<float>(h - 1)) <= kFlakeReach) return h;
    }
    return 0;
}

bool Autoplayer::IceIsSafeAt(const LevelSight& sight, float from, int height) const {
    // Thorns at that walking level block the row there, and from ice or glue she cannot climb away:
    // it waits until it sees what follows.
    if (from + kSeenPastIce > Right(picture_.LevelSeen())) return false;
    const float top = baseTop_ + static_cast<float>(height - 1);
    for (const engine::Rect& d : sight.deadly)
        if (d.x >= from - 0.5f && d.x <= from + kSeenPastIce && d.y < top + 1.0f && Top(d) > top + 0.05f) return false;
    return true;
}

const Autoplayer::Offer* Autoplayer::ChooseOffer(const LevelSight& sight, const PathTip& tip) const {
    auto anyOfferAt = [&](int h) -> const Offer* {
        for (const Offer& o : sight.offers)
            if (o.height == h && o.selectable) return &o;
        return nullptr;
    };
    auto offerAt = [&](int h) -> const Offer* {
        const Offer* o = anyOfferAt(h);
        return o && o->slippery && !IceIsSafeAt(sight, tip.end, h) ? nullptr : o;
    };
    const bool roomToWait = tip.end - sight.heroine.x > kRoomToWait;
    // A snowflake over the next place, at a walking level she can climb to: lay that height. Off ice
    // or glue she cannot jump, so no snowflake is worth a climb right after it.
    const int highest = tip.slippery ? tip.height : tip.height + 1;
    if (const int wanted = SnowflakeHeight(sight, tip.end - 0.2f, tip.end + 2.8f); wanted > 0 && wanted <= highest) {
        if (const Offer* o = offerAt(wanted)) return o;
        if (anyOfferAt(wanted) && roomToWait) return nullptr;
    }
    // Keep to the path's height (waiting while its ice or glue is not yet judged); when that is
    // blocked, go down (falling is safe), else one up, which after ice or glue only when waiting for
    // a free row would leave her without a path.
    if (const Offer* o = offerAt(tip.height)) return o;
    if (anyOfferAt(tip.height) && roomToWait) return nullptr;
    for (int h = tip.height - 1; h >= 1; --h)
        if (const Offer* o = offerAt(h)) return o;
    if (tip.slippery && roomToWait) return nullptr;
    if (const Offer* o = offerAt(tip.height + 1)) return o;
    // Only ice or glue it has not judged is left: better than no path at all.
    if (roomToWait) return nullptr;
    if (const Offer* o = anyOfferAt(tip.height)) return o;
    return anyOfferAt(tip.height + 1);
}

const Autoplayer::Piece* Autoplayer::StandingOn(const LevelSight& sight) const {
    const Piece* best = nullptr;
    for (const Piece& p : sight.ground)
        if (std::fabs(Top(p.box) - sight.feet) < kSameLevel && p.box.x <= sight.heroine.x + 0.25f &&
            Right(p.box) >= sight.heroine.x - 0.25f)
            if (!best || (p.box.x <= sight.heroine.x && Right(p.box) >= sight.heroine.x)) best = &p;
    return best;
}

bool Autoplayer::LandingIsSafe(const LevelSight& sight, const Piece* givingWay) const {
    // A jump lasts about a second: the world brings her that far along. Land on something that is
    // not about to give way, at her level or below, with nothing deadly in the arc.
    const float land = sight.heroine.x + sight.worldSpeed * 0.95f;
    // Ground under the whole landing, over pieces that meet end to end.
    for (const float at : {land - 0.2f, land + 0.1f, land + 0.4f}) {
        bool ground = false;
        for (const Piece& p : sight.ground)
            if (&p != givingWay && Top(p.box) <= sight.feet + 0.3f && Top(p.box) > sight.feet - 3.5f && p.box.x <= at &&
                Right(p.box) >= at)
                ground = true;
        if (!ground) return false;
    }
    for (const engine::Rect& d : sight.deadly)
        if (d.x < land + 0.8f && Right(d) > sight.front && d.y < sight.feet + 3.0f && Top(d) > sight.feet - 0.3f) return false;
    return true;
}

bool Autoplayer::ReachesFirmGround(const LevelSight& sight, const Piece& stone) const {
    const std::optional<float> hold = cracks_.Hold();
    if (!hold || sight.worldSpeed <= 0) return false;
    const float left = *hold - cracks_.TimeOn(stone.identity, picture_.Time()) - kHopMargin;
    for (const Piece& p : sight.ground)
        if (!p.cracked && std::fabs(Top(p.box) - Top(stone.box)) < kSameLevel && p.box.x <= Right(stone.box) &&
            Right(p.box) > sight.heroine.x + 0.3f && (p.box.x - sight.heroine.x) / sight.worldSpeed < left)
            return true;
    return false;
}

bool Autoplayer::ShouldJump(const LevelSight& sight) const {
    if (!sight.grounded || sight.hidden) return false;
    const float x = sight.heroine.x;
    // In a tornado the bouncers throw her to and fro: once she may jump again, leap over the one in
    // front while the wind carries her forward.
    if (sight.inTornado) return sight.canJump && sight.velocity.x > 1.0f;
    // A snowflake just past a step up: her jump onto the step would carry her over it, so she takes
    // off early enough to come down onto the step through the flake.
    if (settings_.seekSnowflakes && sight.canJump && sight.worldSpeed > 0) {
        for (const engine::Vec2& f : sight.flakes) {
            const float dy = f.y - sight.heroine.y;
            if (dy < 0.75f || dy > 1.6f) continue;
            // The climb, taken at the wall, comes down on the step about this far past its edge.
            const float overflown = std::max(kStepToFlake, sight.worldSpeed * jump_.TimeToFallTo(dy) - kWallToCentre);
            bool pastStep = false;
            for (const Piece& p : sight.ground)
                if (p.box.x > sight.front && p.box.x <= f.x && f.x - p.box.x < overflown && Top(p.box) > sight.feet + 0.3f &&
                    Top(p.box) < sight.feet + 1.6f)
                    pastStep = true;
            if (!pastStep) continue;
            const float lead = sight.worldSpeed * jump_.TimeToFallTo(dy);
            const float ahead = f.x - x;
            if (ahead >= lead - 0.1f && ahead <= lead + 0.1f) return true;
        }
    }
    // From here on she must get off the ground or come to harm: the button is worth a press even
    // where it looks as if she could not jump (ice or glue may have given up its hold).
    // A wall ahead: ground higher than her feet that her body would run into.
    for (const Piece& p : sight.ground) {
        const float top = Top(p.box);
        if (p.box.x >= sight.front - 0.05f && p.box.x <= sight.front + settings_.jumpReach && top > sight.feet + 0.3f &&
            top < sight.feet + 1.6f)
            return true;
    }
    for (const engine::Rect& d : sight.deadly)
        if (d.x >= sight.front - 0.05f && d.x <= sight.front + 1.0f && d.y < sight.feet + 1.0f && Top(d) > sight.feet + 0.05f)
            return true;
    const Piece* under = StandingOn(sight);
    // Cracked stone gives way under her: hop off to somewhere else to land, unless she is seen to
    // walk onto firm ground at her level before the stone gives way (an early hop can carry her
    // over what lies ahead).
    if (under && under->cracked && sight.canJump && !ReachesFirmGround(sight, *under) && LandingIsSafe(sight, under))
        return true;
    // A snowflake over her head: take off so that her rise, as seen in her jumps, meets it.
    if (settings_.seekSnowflakes && sight.canJump && sight.worldSpeed > 0) {
        for (const engine::Vec2& f : sight.flakes) {
            const float dy = f.y - sight.heroine.y;
            if (dy < 0.75f || dy > 2.9f) continue;
            const float lead = sight.worldSpeed * jump_.TimeToRise(std::min(dy, 2.2f));
            const float ahead = f.x - x;
            if (ahead >= lead - 0.1f && ahead <= lead + 0.1f && LandingIsSafe(sight)) return true;
        }
    }
    // The edge of what she stands on, over pieces that continue at the same level.
    float edge = -1e9f;
    for (const Piece& p : sight.ground)
        if (std::fabs(Top(p.box) - sight.feet) < kSameLevel && p.box.x <= x + 0.3f && Right(p.box) >= x - 0.3f)
            edge = std::max(edge, Right(p.box));
    if (edge < -1e8f) return false;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Piece& p : sight.ground)
            if (std::fabs(Top(p.box) - sight.feet) < kSameLevel && p.box.x <= edge + 0.1f && Right(p.box) > edge)
                edge = Right(p.box), grew = true;
    }
    if (edge - x > 0.25f) return false;
    // At the edge: a lower piece just beyond is a safe drop; anything else is a gap to jump.
    for (const Piece& p : sight.ground)
        if (Top(p.box) < sight.feet - kSameLevel && Top(p.box) > sight.feet - 4 && p.box.x <= edge + 1.0f &&
            Right(p.box) > edge + 0.5f)
            return false;
    return true;
}

LevelSight Autoplayer::Ahead(const LevelSight& sight, float seconds) const {
    LevelSight ahead = sight;
    const float shift = sight.worldSpeed * seconds;
    for (Piece& p : ahead.ground) p.box.x -= shift;
    for (engine::Rect& d : ahead.deadly) d.x -= shift;
    for (engine::Vec2& f : ahead.flakes) f.x -= shift;
    return ahead;
}

bool Autoplayer::JumpNow(const LevelSight& sight, double now) {
    if (hands_.Skill().jumpErrorSeconds <= 0) return ShouldJump(sight);
    if (jumpDue_ >= 0) {
        // A late press comes even if the moment has passed: that is what a late press is.
        if (now < jumpDue_) return false;
        jumpDue_ = -1;
        return true;
    }
    if (!jumpOffset_) jumpOffset_ = hands_.JumpOffset();
    // A person's timing error is in seconds of their own time: on a slowed game it covers less of
    // the world's time.
    const float offset = *jumpOffset_ * gameSpeed_;
    // Early: she takes off when the world is still that far from the right moment.
    if (!ShouldJump(offset < 0 ? Ahead(sight, -offset) : sight)) return false;
    jumpOffset_.reset();
    if (offset <= 0) return true;
    jumpDue_ = now + offset;
    return false;
}

void Autoplayer::Tap(engine::Engine& engine, engine::InputState& state, engine::Vec2 at, const engine::SceneObject* offer,
                     double now) {
    device_.TapStrip(engine, state, at);
    pendingTap_ = offer;
    tappedAt_ = now;
    lastTapTime_ = now;
    ++taps_;
}

void Autoplayer::FollowTappedPlate(const LevelSight& sight, double now) {
    // Once it lies in the world it is the end of the path.
    for (const Piece& p : sight.ground)
        if (p.identity == pendingTap_) {
            lastLaid_ = pendingTap_;
            pendingTap_ = nullptr;
            return;
        }
    // Still offered in the strip: the tap missed it.
    for (const Offer& o : sight.offers)
        if (o.identity == pendingTap_ && now - tappedAt_ >= settings_.tapInterval) {
            pendingTap_ = nullptr;
            return;
        }
    // Laid beyond the right edge of the screen, it comes into view as the world brings it; a plate
    // never seen is given up on.
    if (now - tappedAt_ > kLongestUnseen) pendingTap_ = nullptr;
}

void Autoplayer::Feed(engine::Engine& engine, engine::InputState& state) {
    // Let go of what was pressed in the last frame, so that a press in this one counts anew.
    device_.BeginFrame(state);
    gameSpeed_ = engine.GameSpeed();
    picture_.Take(engine);
    LevelSight& sight = sight_;
    sight.Clear();
    if (!reader_.Read(picture_, sight)) return;
    if (!baseKnown_ && sight.grounded) {
        baseTop_ = sight.feet;
        baseKnown_ = true;
    }
    if (!baseKnown_) return;

    const double now = picture_.Time();
    if (pendingTap_) FollowTappedPlate(sight, now);
    jump_.Saw(now, sight.heroine.y, sight.hidden);
    cracks_.Saw(now, sight, sight.grounded ? StandingOn(sight) : nullptr, picture_.LevelSeen());

    // Before anything else it tries the button once where she stands, to see how she jumps.
    const bool practice = jump_.WantsPractice() && sight.grounded && now > kFirstLook;
    if (practice || JumpNow(sight, now)) {
        device_.Jump(state);
        ++jumps_;
        if (sight.grounded && sight.canJump) jump_.Pressed(now, sight.heroine.y);
    }

    if (plannedTap_ && now >= plannedTap_->due) {
        // A key has no aim to miss: only a finger lands a few pixels off.
        const engine::Vec2 at = device_.Kind() == AutoplayInput::Pointer ? hands_.TapAt(plannedTap_->aim) : plannedTap_->aim;
        Tap(engine, state, at, plannedTap_->offer, now);
        plannedTap_.reset();
        return;
    }
    if (plannedTap_ || pendingTap_ || !sight.stripOpen || now - lastTapTime_ < settings_.tapInterval) return;
    const PathTip tip = PathEnd(sight);
    // Ice sends her ahead faster than the world: lay further on while she slides.
    const float lead = hands_.Lead(settings_.leadDistance) + std::max(0.0f, sight.drift);
    if (tip.end - sight.heroine.x > lead) return;
    const Offer* offer = ChooseOffer(sight, tip);
    if (!offer) return;
    hands_.Decided();
    if (hands_.Skill().reactionSeconds > 0) {
        // Reaction is a person's own time too: on a slowed game less of the world's time passes.
        plannedTap_ = PlannedTap{offer->screen, offer->identity, now + hands_.Skill().reactionSeconds * gameSpeed_};
        return;
    }
    Tap(engine, state, offer->screen, offer->identity, now);
}

}  // namespace nilo
