#include "devtools/LevelSight.h"

#include <algorithm>
#include <cmath>

#include "devtools/KnownLooks.h"
#include "devtools/ScreenPicture.h"

namespace nilo {

namespace {

constexpr float kHalfHeight = 0.48f;     // her centre above her feet
constexpr float kHalfWidth = 0.25f;      // her front ahead of her centre
constexpr float kWidestPlatform = 4.5f;  // a plate wider than any offer is a ledge of the level
constexpr float kSolid = 0.6f;          // ground drawn fainter than this is an outline
constexpr float kStandingGap = 0.12f;    // her feet this close above a top: she stands on it
constexpr float kLandingGap = 0.03f;     // falling, she has landed only once her feet reach it
constexpr size_t kWorldFrames = 12;      // the world moves in uneven steps: judged over these frames
constexpr size_t kHerFrames = 2;         // her own speed: a bouncer's kick turns her round at once
constexpr size_t kDriftFrames = 30;      // her drift over the ground, long enough to even out her stride

float Top(const engine::Rect& r) { return r.y + r.h; }
float Right(const engine::Rect& r) { return r.x + r.w; }
bool Contains(const engine::Rect& r, engine::Vec2 p) { return p.x >= r.x && p.x <= Right(r) && p.y >= r.y && p.y <= Top(r); }
bool IsPlate(KnownLook look) { return look == KnownLook::Plate || look == KnownLook::Cracked || look == KnownLook::Slippery; }

}  // namespace

void LevelSight::Clear() {
    std::vector<Piece> keptGround = std::move(ground);
    std::vector<engine::Rect> keptDeadly = std::move(deadly);
    std::vector<engine::Vec2> keptFlakes = std::move(flakes);
    std::vector<Offer> keptOffers = std::move(offers);
    *this = LevelSight{};
    ground = std::move(keptGround);
    deadly = std::move(keptDeadly);
    flakes = std::move(keptFlakes);
    offers = std::move(keptOffers);
    ground.clear();
    deadly.clear();
    flakes.clear();
    offers.clear();
}

bool SightReader::Read(const ScreenPicture& picture, LevelSight& sight) {
    if (!picture.LevelShown()) return false;
    const double now = picture.Time();
    ReadStrip(picture, sight);

    bool drawn = false;
    bool facingRight = true;
    engine::Rect her{};
    std::vector<engine::Rect>& exitMarks = exitMarks_;
    std::vector<engine::Rect>& pads = pads_;
    std::vector<engine::Rect>& updrafts = updrafts_;
    std::vector<engine::Rect>& tornadoes = tornadoes_;
    exitMarks.clear();
    pads.clear();
    updrafts.clear();
    tornadoes.clear();
    pieceX_.clear();
    for (const DrawnThing& thing : picture.Level()) {
        const KnownLook look = LookOf(thing.look);
        const engine::Rect& box = thing.box;
        switch (look) {
            case KnownLook::Heroine:
                her = box;
                drawn = true;
                facingRight = !thing.mirrored;
                break;
            case KnownLook::Plate:
            case KnownLook::Cracked:
            case KnownLook::Slippery:
            case KnownLook::FixedGround:
            case KnownLook::Pad: {
                // A faint outline shows where a tap would lay a platform; it carries no one.
                if (thing.color.a < kSolid) break;
                // Crumbling stone fades and tips as it falls: no ground any more.
                if (look == KnownLook::Cracked && (thing.color.a < 0.99f || std::fabs(thing.rotation) > 0.5f)) break;
                LevelSight::Piece piece{box, thing.identity};
                piece.cracked = look == KnownLook::Cracked;
                piece.slippery = look == KnownLook::Slippery;
                piece.fixed = look == KnownLook::FixedGround;
                piece.scenery = look == KnownLook::Pad || (look == KnownLook::Plate && box.w > kWidestPlatform);
                sight.ground.push_back(piece);
                pieceX_.push_back({thing.identity, pieceX_.size(), box.x});
                if (look == KnownLook::Pad) pads.push_back(box);
                break;
            }
            case KnownLook::Thorns: sight.deadly.push_back(box); break;
            case KnownLook::Snowflake: sight.flakes.push_back({box.x + box.w / 2, box.y + box.h / 2}); break;
            case KnownLook::Tornado: tornadoes.push_back(box); break;
            case KnownLook::Updraft: updrafts.push_back(box); break;
            case KnownLook::ExitMark: exitMarks.push_back(box); break;
            case KnownLook::Other: break;
        }
    }

    // A piece drawn twice counts where it was drawn last.
    std::sort(pieceX_.begin(), pieceX_.end(), [](const PieceX& a, const PieceX& b) {
        return a.identity != b.identity ? a.identity < b.identity : a.order < b.order;
    });
    auto kept = pieceX_.begin();
    for (auto it = pieceX_.begin(); it != pieceX_.end(); ++it) {
        if (kept != pieceX_.begin() && (kept - 1)->identity == it->identity) (kept - 1)->x = it->x;
        else *kept++ = *it;
    }
    pieceX_.erase(kept, pieceX_.end());

    // How fast the world comes at her: the typical shift of the ground seen in the last picture too.
    const float dt = static_cast<float>(now - lastTime_);
    if (dt > 0) {
        std::vector<float>& shifts = shifts_;
        shifts.clear();
        for (const PieceX& piece : pieceX_) {
            const auto it = std::lower_bound(lastPieceX_.begin(), lastPieceX_.end(), piece.identity,
                                             [](const PieceX& p, const engine::SceneObject* id) { return p.identity < id; });
            if (it != lastPieceX_.end() && it->identity == piece.identity && std::fabs(piece.x - it->x) < 0.5f)
                shifts.push_back(it->x - piece.x);
        }
        float shift = 0;
        if (!shifts.empty()) {
            std::nth_element(shifts.begin(), shifts.begin() + static_cast<long>(shifts.size() / 2), shifts.end());
            shift = shifts[shifts.size() / 2];
        }
        recent_.push_back({dt, shift, 0, 0});
    }
    std::swap(lastPieceX_, pieceX_);

    sight.hidden = !drawn;
    if (drawn) {
        // Her legs tuck in a jump and her arms swing, but her head keeps its place on her body:
        // measured from her head while she first stands, her centre is known in every pose.
        if (!headKnown_ && seenBefore_ && std::fabs(her.y - lastBottom_) < 0.01f) {
            headAbove_ = Top(her) - (her.y + kHalfHeight);
            headKnown_ = true;
        }
        lastBottom_ = her.y;
        sight.heroine = {her.x + her.w / 2, headKnown_ ? Top(her) - headAbove_ : her.y + kHalfHeight};
        sight.facingRight = facingRight;
        // Her drawing is not symmetric: measured from her face, her sideways movement stays true
        // when a kick turns her round.
        constexpr float kFaceToCentre = 0.32f;
        const float face = facingRight ? Right(her) - kFaceToCentre : her.x + kFaceToCentre;
        if (seenBefore_ && dt > 0 && !recent_.empty()) {
            recent_.back().herDx = face - lastFace_;
            recent_.back().herDy = sight.heroine.y - lastHeroine_.y;
        }
        lastFace_ = face;
        lastHeroine_ = sight.heroine;
        lastSeenAt_ = sight.heroine;
    } else {
        // Gone into a teleport: she comes out at the exit mark beyond the pad she vanished at.
        const engine::Rect* pad = nullptr;
        for (const engine::Rect& p : pads)
            if (!pad || std::fabs(p.x + p.w / 2 - lastSeenAt_.x) < std::fabs(pad->x + pad->w / 2 - lastSeenAt_.x)) pad = &p;
        const engine::Rect* mark = nullptr;
        for (const engine::Rect& m : exitMarks)
            if (!pad || m.x > pad->x)
                if (!mark || m.x < mark->x) mark = &m;
        sight.heroine = mark ? engine::Vec2{mark->x + mark->w / 2, mark->y + mark->h / 2 + 0.5f} : lastSeenAt_;
    }
    sight.feet = sight.heroine.y - kHalfHeight;
    sight.front = sight.heroine.x + kHalfWidth;
    seenBefore_ = drawn;
    lastTime_ = now;

    if (recent_.size() > kDriftFrames) recent_.erase(recent_.begin(), recent_.end() - kDriftFrames);
    float time = 0, world = 0, herTime = 0, driftTime = 0, drift = 0;
    engine::Vec2 moved;
    size_t k = 0;
    for (auto m = recent_.rbegin(); m != recent_.rend(); ++m, ++k) {
        if (k < kWorldFrames) time += m->dt, world += m->worldShift;
        if (k < kHerFrames) herTime += m->dt, moved += engine::Vec2{m->herDx, m->herDy};
        driftTime += m->dt, drift += m->herDx;
    }
    if (time > 0) sight.worldSpeed = world / time;
    if (herTime > 0) sight.velocity = moved * (1.0f / herTime);
    if (driftTime > 0) sight.drift = drift / driftTime;

    // Standing: her feet just above a top under her, neither rising nor falling (or stopped just now).
    const bool settled = std::fabs(sight.velocity.y) < 1.0f || (!recent_.empty() && std::fabs(recent_.back().herDy) < 0.01f);
    if (drawn && sight.velocity.y < 1.0f)
        for (const LevelSight::Piece& p : sight.ground) {
            const float gap = sight.feet - Top(p.box);
            if (gap > -0.05f && gap < (settled ? kStandingGap : kLandingGap) && p.box.x <= sight.heroine.x + kHalfWidth &&
                Right(p.box) >= sight.heroine.x - kHalfWidth) {
                sight.grounded = true;
                if (p.slippery) sight.canJump = false;
            }
        }
    for (const engine::Rect& u : updrafts)
        if (Contains(u, sight.heroine)) sight.canJump = false;
    for (const engine::Rect& t : tornadoes)
        if (Contains(engine::Rect{t.x, t.y - 0.5f, t.w, t.h + 0.5f}, sight.heroine)) sight.inTornado = true;
    return true;
}

void SightReader::ReadStrip(const ScreenPicture& picture, LevelSight& sight) {
    sight.stripOpen = picture.StripShown();
    for (const DrawnThing& thing : picture.Strip()) {
        // The offers are the plates; the strip's own panel is wider than any of them.
        const KnownLook look = LookOf(thing.look);
        if (!IsPlate(look) || thing.box.w > kWidestPlatform) continue;
        const engine::Vec2 centre{thing.box.x + thing.box.w / 2, thing.box.y + thing.box.h / 2};
        LevelSight::Offer offer;
        offer.selectable = thing.color.g > thing.color.r;  // green is free, red is blocked
        offer.slippery = look == KnownLook::Slippery;
        offer.height = RowAt(centre.y);
        offer.screen = picture.StripToScreen(centre);
        offer.identity = thing.identity;
        sight.offers.push_back(offer);
    }
}

int SightReader::RowAt(float y) {
    // Rows stand one above the other at a fixed pitch, the first at the bottom.
    if (y < lowestSlot_ - 0.01f) {
        if (lowestSlot_ < 1e8f && (slotPitch_ <= 0 || lowestSlot_ - y < slotPitch_)) slotPitch_ = lowestSlot_ - y;
        lowestSlot_ = y;
    } else if (y > lowestSlot_ + 0.1f && (slotPitch_ <= 0 || y - lowestSlot_ < slotPitch_ - 0.01f)) {
        slotPitch_ = y - lowestSlot_;
    }
    if (slotPitch_ <= 0) return 1;
    return static_cast<int>(std::lround((y - lowestSlot_) / slotPitch_)) + 1;
}

}  // namespace nilo
