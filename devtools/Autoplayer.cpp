#include "devtools/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "level/GlobalParams.h"
#include "placement/Platform.h"

namespace nilo {

namespace {

constexpr float kSameLevel = 0.15f;  // tops this close are one walking level
constexpr int kMaxChain = 12;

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
    engine::SceneObject* heroine = engine.FindWithTag(GlobalParams::TAG_PLAYER);
    engine::Camera* level = engine::Camera::FindByName(GlobalParams::CAMERA_MAIN_NAME);
    if (!heroine || !level) return false;
    engine::Collider* body = ColliderOf(*heroine);
    const engine::Rect bodyBox = body ? body->Bounds() : engine::Rect{};
    view.heroine = heroine->GetTransform().Position().xy();
    const engine::Transform* feet = heroine->GetTransform().Find("GroundCheck");
    view.feet = feet ? feet->Position().y : bodyBox.y;
    view.front = body ? Right(bodyBox) : view.heroine.x + 0.25f;
    const auto* character = heroine->GetComponent<PlatformerCharacter2D>();
    view.grounded = character && character->m_Grounded();

    // What the level camera shows, and a little beyond its right edge that the strip covers.
    engine::Rect seen = level->VisibleWorldRect();
    seen.w += 4;
    engine::Camera* strip = engine::Camera::FindByName(GlobalParams::CAMERA_PLATFORM_NAME);
    view.stripOpen = strip != nullptr;
    const engine::Rect stripSeen = strip ? strip->VisibleWorldRect() : engine::Rect{};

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
            view.ground.push_back({box, o});
        }
    }
    for (engine::SceneObject* o : engine.FindAllWithTag(GlobalParams::TAG_DEADLY))
        if (engine::Collider* c = ColliderOf(*o); c && c->IsActiveAndEnabled() && Intersects(c->Bounds(), seen))
            view.deadly.push_back(c->Bounds());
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
            if (p.box.x <= view.heroine.x && Right(p.box) >= view.heroine.x && Top(p.box) <= view.feet + kSameLevel)
                if (!found || Top(p.box) > top) end = Right(p.box), top = Top(p.box), current = p.object, found = true;
    }
    // The cursor jumps over ground that already lies at its place; follow it the same way.
    for (int i = 0; i < kMaxChain; ++i) {
        const Piece* next = nullptr;
        for (const Piece& p : view.ground)
            if (p.object != current && p.box.x <= end + 2.0f && Right(p.box) > end + 0.3f && end < p.box.x + 1.0f)
                if (!next || p.box.x < next->box.x) next = &p;
        if (!next) break;
        end += next->box.w;
        top = Top(next->box);
        current = next->object;
    }
    heightAtEnd = HeightOf(top);
    return end;
}

const Autoplayer::Offer* Autoplayer::ChooseOffer(const View& view, int pathHeight) const {
    auto offerAt = [&](int h) -> const Offer* {
        for (const Offer& o : view.offers)
            if (o.height == h && o.selectable) return &o;
        return nullptr;
    };
    // Keep to the path's height; when that is blocked, go down (falling is safe), else one up.
    if (const Offer* o = offerAt(pathHeight)) return o;
    for (int h = pathHeight - 1; h >= 1; --h)
        if (const Offer* o = offerAt(h)) return o;
    return offerAt(pathHeight + 1);
}

bool Autoplayer::ShouldJump(const View& view) const {
    if (!view.grounded) return false;
    const float x = view.heroine.x;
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

    if (ShouldJump(view)) {
        state.QueueVirtualPress("Jump");
        jumpHeld_ = true;
        ++jumps_;
    }

    const double now = engine.GetClock().time;
    if (!view.stripOpen || now - lastTapTime_ < settings_.tapInterval) return;
    int pathHeight = 1;
    const float end = PathEnd(view, pathHeight);
    if (end - view.heroine.x > settings_.leadDistance) return;
    const Offer* offer = ChooseOffer(view, std::clamp(pathHeight, 1, 9));
    if (!offer) return;
    state.QueuePointer({engine::PointerPhase::Down, 0, offer->screen});
    state.QueuePointer({engine::PointerPhase::Up, 0, offer->screen});
    pendingTap_ = const_cast<engine::SceneObject*>(offer->object);
    lastTapTime_ = now;
    ++taps_;
}

}  // namespace nilo
