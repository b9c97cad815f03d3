#include "devtools/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "level/GlobalParams.h"
#include "level/GameLayers.h"
#include "level/LevelManager.h"
#include "placement/Platform.h"
#include "platforms/BouncerPlatform.h"
#include "platforms/CrackedPlatfrom.h"
#include "platforms/IcePlatfroms.h"
#include "platforms/TeleportPlatform.h"
#include "progress/Collectable.h"

namespace nilo {

namespace {

constexpr float kSameLevel = 0.15f;  // tops this close are one walking level
constexpr int kMaxChain = 12;
constexpr float kHalfHeight = 0.48f;  // her centre above her feet
constexpr float kFlakeReach = 0.55f;  // a flake this close to her centre (vertically) is touched
constexpr float kFrame = 1.0f / 60;

bool Intersects(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
float Top(const engine::Rect& r) { return r.y + r.h; }
float Right(const engine::Rect& r) { return r.x + r.w; }
engine::Collider* ColliderOf(const engine::SceneObject& o) { return o.GetComponent<engine::Collider>(); }

}  // namespace

Autoplayer& InstallAutoplayer(engine::Engine& engine, AutoplayerSettings settings) {
    return *engine::InputSystem::Install(engine).AddFeed(std::make_unique<Autoplayer>(settings));
}

bool Autoplayer::Look(engine::Engine& engine, View& view) const {
    auto* character = engine.FindComponent<PlatformerCharacter2D>(true);
    engine::Camera* level = engine::Camera::FindByName(GlobalParams::CAMERA_MAIN_NAME);
    if (!character || !level) return false;
    const engine::SceneObject& heroine = character->Object();
    view.hidden = !heroine.ActiveInHierarchy();
    engine::Collider* body = ColliderOf(heroine);
    const engine::Rect bodyBox = body ? body->Bounds() : engine::Rect{};
    view.heroine = heroine.GetTransform().Position().xy();
    const engine::Transform* feet = heroine.GetTransform().Find("GroundCheck");
    view.feet = feet ? feet->Position().y : bodyBox.y;
    view.front = body ? Right(bodyBox) : view.heroine.x + 0.25f;
    view.grounded = character->m_Grounded();
    view.canJump = character->m_CanJump;
    view.velocity = character->Velocity();
    view.jumpSpeed = character->m_JumpForce;
    view.gravity = 9.81f * character->startgravityScale;
    if (const LevelManager* lm = LevelManager::Find(engine)) view.worldSpeed = lm->LevelSpeed();
    if (view.hidden) {
        // Gone into a teleport: she comes out at the exit mark, so that is where the path must go on.
        for (const TeleportPlatform* t : engine.FindComponents<TeleportPlatform>())
            if (t->isActivated && t->destination) {
                view.heroine = t->destination->GetTransform().Position().xy();
                view.feet = view.heroine.y - kHalfHeight;
                view.front = view.heroine.x + 0.25f;
            }
    }

    // What the level camera shows, and a little beyond its right edge that the strip covers.
    engine::Rect seen = level->VisibleWorldRect();
    seen.w += 4;
    engine::Camera* strip = engine::Camera::FindByName(GlobalParams::CAMERA_PLATFORM_NAME);
    view.stripOpen = strip != nullptr;
    const engine::Rect stripSeen = strip ? strip->VisibleWorldRect() : engine::Rect{};

    auto lookOf = [](Piece& piece, const engine::SceneObject& o) {
        if (const auto* cracked = o.GetComponentInChildren<CrackedPlatfrom>()) {
            piece.cracked = true;
            (void)cracked;
        }
        if (o.GetComponentInChildren<IcePlatfroms>()) piece.slippery = true;
    };
    for (engine::SceneObject* o : engine.FindAllWithTag(GlobalParams::TAG_PLATFORMS)) {
        engine::Collider* c = ColliderOf(*o);
        if (!c || !c->IsActiveAndEnabled()) continue;
        const engine::Rect box = c->Bounds();
        if (strip && Intersects(box, stripSeen)) {
            const auto* p = o->GetComponent<Platform>();
            if (!p || p->isMoving) continue;
            Offer offer;
            offer.height = p->height;
            offer.selectable = p->IsSelectable();
            const engine::Vec3 at = strip->WorldToScreenPoint(p->GetPlatformCenter());
            offer.screen = {at.x, at.y};
            offer.object = o;
            view.offers.push_back(offer);
        } else if (Intersects(box, seen)) {
            Piece piece{box, o};
            lookOf(piece, *o);
            // Crumbled stone is no ground any more: its solid part is gone.
            if (piece.cracked) {
                bool solid = false;
                for (engine::Transform* child : o->GetTransform().Children())
                    if (engine::Collider* s = ColliderOf(child->Object());
                        s && !s->IsTrigger() && s->IsActiveAndEnabled() && child->Object().Layer() == GameLayers::Ground)
                        solid = true;
                if (!solid) continue;
            }
            view.ground.push_back(piece);
        }
    }
    // Ground that is no platform: pads, propellers, ledges. She stands on it, the cursor does not see it.
    for (engine::Collider* c : engine.FindComponents<engine::Collider>()) {
        const engine::SceneObject& o = c->Object();
        if (c->IsTrigger() || o.Layer() != GameLayers::Ground || o.Tag() == GlobalParams::TAG_PLATFORMS) continue;
        const engine::Transform* parent = o.GetTransform().Parent();
        if (parent && parent->Object().Tag() == GlobalParams::TAG_PLATFORMS) continue;  // a platform's own part
        const engine::Rect box = c->Bounds();
        if (!Intersects(box, seen) || (strip && Intersects(box, stripSeen))) continue;
        Piece piece{box, &o};
        piece.scenery = true;
        view.ground.push_back(piece);
    }
    for (engine::SceneObject* o : engine.FindAllWithTag(GlobalParams::TAG_DEADLY))
        if (engine::Collider* c = ColliderOf(*o); c && c->IsActiveAndEnabled() && Intersects(c->Bounds(), seen))
            view.deadly.push_back(c->Bounds());
    for (const Collectable* flake : engine.FindComponents<Collectable>())
        if (engine::Collider* c = ColliderOf(flake->Object()); c && c->IsActiveAndEnabled() && Intersects(c->Bounds(), seen))
            view.flakes.push_back(flake->Object().GetTransform().Position().xy());
    for (const BouncerPlatform* tornado : engine.FindComponents<BouncerPlatform>())
        if (engine::Collider* c = ColliderOf(tornado->Object()); c && c->IsActiveAndEnabled()) {
            const engine::Rect r = c->Bounds();
            if (view.heroine.x >= r.x && view.heroine.x <= Right(r) && view.heroine.y >= r.y && view.heroine.y <= Top(r))
                view.inTornado = true;
        }
    return true;
}

int Autoplayer::HeightOf(float top) const { return static_cast<int>(std::lround(top - baseTop_)) + 1; }

float Autoplayer::PathEnd(const View& view, int& heightAtEnd) const {
    float end = view.heroine.x;
    float top = view.feet;
    const engine::SceneObject* current = lastLaid_.Get();
    bool found = false;
    if (current) {
        for (const Piece& p : view.ground)
            if (p.object == current) end = Right(p.box), top = Top(p.box), found = true;
    }
    if (!found) {
        // Nothing laid yet (or it has scrolled away): the end of the ground she is on.
        for (const Piece& p : view.ground)
            if (!p.scenery && p.box.x <= view.heroine.x && Right(p.box) >= view.heroine.x && Top(p.box) <= view.feet + kSameLevel)
                if (!found || Top(p.box) > top) end = Right(p.box), top = Top(p.box), current = p.object, found = true;
    }
    // The cursor jumps over ground that already lies at its place; follow it the same way.
    for (int i = 0; i < kMaxChain; ++i) {
        const Piece* next = nullptr;
        for (const Piece& p : view.ground)
            if (!p.scenery && p.object != current && p.box.x <= end + 2.0f && Right(p.box) > end + 0.3f && end < p.box.x + 1.0f)
                if (!next || p.box.x < next->box.x) next = &p;
        if (!next) break;
        end += next->box.w;
        top = Top(next->box);
        current = next->object;
    }
    heightAtEnd = HeightOf(top);
    return end;
}

int Autoplayer::SnowflakeHeight(const View& view, float from, float to) const {
    if (!settings_.seekSnowflakes) return 0;
    for (const engine::Vec2& f : view.flakes) {
        if (f.x < from || f.x > to) continue;
        // Walking on height h her centre passes at the top of h plus her half height.
        const float rel = f.y - kHalfHeight - baseTop_;
        const int h = static_cast<int>(std::lround(rel)) + 1;
        if (h >= 1 && std::fabs(rel - static_cast<float>(h - 1)) <= kFlakeReach) return h;
    }
    return 0;
}

const Autoplayer::Offer* Autoplayer::ChooseOffer(const View& view, int pathHeight) const {
    auto offerAt = [&](int h) -> const Offer* {
        for (const Offer& o : view.offers)
            if (o.height == h && o.selectable) return &o;
        return nullptr;
    };
    // A snowflake over the next place, at a walking level she can climb to: lay that height.
    int unusedHeight = 0;
    const float end = PathEnd(view, unusedHeight);
    if (const int wanted = SnowflakeHeight(view, end - 0.2f, end + 2.8f); wanted > 0 && wanted <= pathHeight + 1)
        if (const Offer* o = offerAt(wanted)) return o;
    // Keep to the path's height; when that is blocked, go down (falling is safe), else one up.
    if (const Offer* o = offerAt(pathHeight)) return o;
    for (int h = pathHeight - 1; h >= 1; --h)
        if (const Offer* o = offerAt(h)) return o;
    return offerAt(pathHeight + 1);
}

float Autoplayer::TimeToRise(const View& view, float dy) const {
    const float v = view.jumpSpeed, g = view.gravity;
    if (v <= 0 || g <= 0) return 0.4f;
    // She rises on her take-off speed until it falls to about 2, then hangs a quarter second.
    const float slow = 2.0f;
    const float riseTime = (v - slow) / g;
    const float riseHeight = (v * v - slow * slow) / (2 * g);
    if (dy <= riseHeight) return (v - std::sqrt(std::max(0.0f, v * v - 2 * g * dy))) / g;
    return riseTime + 0.12f;
}

const Autoplayer::Piece* Autoplayer::StandingOn(const View& view) const {
    const Piece* best = nullptr;
    for (const Piece& p : view.ground)
        if (std::fabs(Top(p.box) - view.feet) < kSameLevel && p.box.x <= view.heroine.x + 0.25f &&
            Right(p.box) >= view.heroine.x - 0.25f)
            if (!best || (p.box.x <= view.heroine.x && Right(p.box) >= view.heroine.x)) best = &p;
    return best;
}

bool Autoplayer::LandingIsSafe(const View& view) const {
    // A jump lasts about a second: the world brings her that far along. Land on something that is
    // not about to give way, at her level or below, with nothing deadly in the arc.
    const float land = view.heroine.x + view.worldSpeed * 0.95f;
    bool ground = false;
    for (const Piece& p : view.ground)
        if (Top(p.box) <= view.feet + 0.3f && Top(p.box) > view.feet - 3.5f && p.box.x <= land - 0.2f &&
            Right(p.box) >= land + 0.4f)
            ground = true;
    if (!ground) return false;
    for (const engine::Rect& d : view.deadly)
        if (d.x < land + 0.8f && Right(d) > view.front && d.y < view.feet + 3.0f && Top(d) > view.feet - 0.5f) return false;
    return true;
}

bool Autoplayer::ShouldJump(const View& view) const {
    if (!view.grounded || !view.canJump || view.hidden) return false;
    const float x = view.heroine.x;
    // In a tornado the bouncers throw her to and fro: once she may jump again, leap over the one in
    // front while the wind carries her forward.
    if (view.inTornado) return view.velocity.x > 1.0f;
    // A wall ahead: ground higher than her feet that her body would run into.
    for (const Piece& p : view.ground) {
        const float top = Top(p.box);
        if (p.box.x >= view.front - 0.05f && p.box.x <= view.front + settings_.jumpReach && top > view.feet + 0.3f &&
            top < view.feet + 1.6f)
            return true;
    }
    for (const engine::Rect& d : view.deadly)
        if (d.x >= view.front - 0.05f && d.x <= view.front + 1.0f && d.y < view.feet + 1.0f && Top(d) > view.feet + 0.05f)
            return true;
    const Piece* under = StandingOn(view);
    // Cracked stone gives way under her: hop on as soon as there is somewhere to land.
    if (under && under->cracked && LandingIsSafe(view)) return true;
    // A snowflake over her head: take off so that her rise meets it.
    if (settings_.seekSnowflakes && view.worldSpeed > 0) {
        for (const engine::Vec2& f : view.flakes) {
            const float dy = f.y - view.heroine.y;
            if (dy < 0.75f || dy > 2.9f) continue;
            const float lead = view.worldSpeed * (TimeToRise(view, std::min(dy, 2.2f)) + kFrame);
            const float ahead = f.x - x;
            if (ahead >= lead - 0.1f && ahead <= lead + 0.1f && LandingIsSafe(view)) return true;
        }
    }
    // The edge of what she stands on, over pieces that continue at the same level.
    float edge = -1e9f;
    for (const Piece& p : view.ground)
        if (std::fabs(Top(p.box) - view.feet) < kSameLevel && p.box.x <= x + 0.3f && Right(p.box) >= x - 0.3f)
            edge = std::max(edge, Right(p.box));
    if (edge < -1e8f) return false;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Piece& p : view.ground)
            if (std::fabs(Top(p.box) - view.feet) < kSameLevel && p.box.x <= edge + 0.1f && Right(p.box) > edge)
                edge = Right(p.box), grew = true;
    }
    if (edge - x > 0.25f) return false;
    // At the edge: a lower piece just beyond is a safe drop; anything else is a gap to jump.
    for (const Piece& p : view.ground)
        if (Top(p.box) < view.feet - kSameLevel && Top(p.box) > view.feet - 4 && p.box.x <= edge + 1.0f &&
            Right(p.box) > edge + 0.5f)
            return false;
    return true;
}

Autoplayer::View Autoplayer::Ahead(const View& view, float seconds) const {
    View ahead = view;
    const float shift = view.worldSpeed * seconds;
    for (Piece& p : ahead.ground) p.box.x -= shift;
    for (engine::Rect& d : ahead.deadly) d.x -= shift;
    for (engine::Vec2& f : ahead.flakes) f.x -= shift;
    return ahead;
}

bool Autoplayer::JumpNow(const View& view, double now) {
    if (hands_.Skill().jumpErrorSeconds <= 0) return ShouldJump(view);
    if (jumpDue_ >= 0) {
        // A late press comes even if the moment has passed: that is what a late press is.
        if (now < jumpDue_) return false;
        jumpDue_ = -1;
        return true;
    }
    if (!jumpOffset_) jumpOffset_ = hands_.JumpOffset();
    const float offset = *jumpOffset_;
    // Early: she takes off when the world is still that far from the right moment.
    if (!ShouldJump(offset < 0 ? Ahead(view, -offset) : view)) return false;
    jumpOffset_.reset();
    if (offset <= 0) return true;
    jumpDue_ = now + offset;
    return false;
}

void Autoplayer::Feed(engine::Engine& engine, engine::InputState& state) {
    if (jumpHeld_) {
        state.QueueVirtualRelease("Jump");
        jumpHeld_ = false;
    }
    View view;
    if (!Look(engine, view)) return;
    if (!baseKnown_ && view.grounded) {
        baseTop_ = view.feet;
        baseKnown_ = true;
    }
    if (!baseKnown_) return;

    if (engine::SceneObject* tapped = pendingTap_.Get()) {
        const auto* p = tapped->GetComponent<Platform>();
        if (p && p->isMoving) lastLaid_ = tapped;
        pendingTap_.Reset();
    }

    const double now = engine.GetClock().time;
    if (JumpNow(view, now)) {
        state.QueueVirtualPress("Jump");
        jumpHeld_ = true;
        ++jumps_;
    }

    if (plannedTap_ && now >= plannedTap_->due) {
        const engine::Vec2 at = hands_.TapAt(plannedTap_->aim);
        state.QueuePointer({engine::PointerPhase::Down, 0, at});
        state.QueuePointer({engine::PointerPhase::Up, 0, at});
        pendingTap_ = plannedTap_->offer.Get();
        plannedTap_.reset();
        lastTapTime_ = now;
        ++taps_;
        return;
    }
    if (plannedTap_ || !view.stripOpen || now - lastTapTime_ < settings_.tapInterval) return;
    int pathHeight = 1;
    const float end = PathEnd(view, pathHeight);
    // Ice sends her ahead faster than the world: lay further on while she slides.
    const float lead = settings_.leadDistance + std::max(0.0f, view.velocity.x);
    if (end - view.heroine.x > lead) return;
    const Offer* offer = ChooseOffer(view, std::clamp(pathHeight, 1, 9));
    if (!offer) return;
    if (hands_.Skill().reactionSeconds > 0) {
        plannedTap_ = PlannedTap{offer->screen, const_cast<engine::SceneObject*>(offer->object),
                                 now + hands_.Skill().reactionSeconds};
        return;
    }
    state.QueuePointer({engine::PointerPhase::Down, 0, offer->screen});
    state.QueuePointer({engine::PointerPhase::Up, 0, offer->screen});
    pendingTap_ = const_cast<engine::SceneObject*>(offer->object);
    lastTapTime_ = now;
    ++taps_;
}

}  // namespace nilo
