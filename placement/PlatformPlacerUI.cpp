#include "placement/PlatformPlacerUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/PlacementOccupationChecker.h"
#include "placement/Platform.h"
#include "level/PlatformSet.h"

namespace nilo {

NILO_COMPONENT(PlatformPlacerUI) {
    type.Field("placementChecker", &PlatformPlacerUI::placementChecker)
        .Field("elementPlacerUI", &PlatformPlacerUI::elementPlacerUI)
        .Field("platformLevelHeight", &PlatformPlacerUI::platformLevelHeight);
}

namespace {

// Lowers `best` to the narrowest visible sprite in the tree. An inactive object cuts off its whole
// subtree, while the ignored tag skips only the object's own sprites and still visits its
// children. A sprite without an image, or in another draw mode, leaves w infinite and so has no
// say.
void NarrowestSprite(const engine::SceneObject& o, float& best) {
    if (!o.ActiveInHierarchy()) return;
    if (o.Tag() != GlobalParams::TAG_IGNORED_SPRITE) {
        for (engine::SpriteRenderer* s : o.GetComponents<engine::SpriteRenderer>()) {
            if (!s->IsActiveAndEnabled()) continue;
            float w = std::numeric_limits<float>::infinity();
            if (s->drawMode == engine::SpriteDrawMode::Simple) {
                // The image's own width: the object's scale is not applied.
                if (const engine::Sprite* sprite = s->GetSprite()) w = sprite->bounds.w;
            } else if (s->drawMode == engine::SpriteDrawMode::Sliced) {
                w = s->Width();
            }
            best = std::min(best, w);
        }
    }
    for (engine::Transform* child : o.GetTransform().Children()) NarrowestSprite(child->Object(), best);
}

// The heights a platform's box spans when its origin stands at y.
struct Band {
    float bottom = 0, top = 0;
};

Band BandAt(const engine::SceneObject& platform, float y) {
    const auto* box = platform.GetComponent<engine::BoxCollider2D>();
    if (!box) return {y, y};
    const float scale = platform.GetTransform().LossyScale().y;
    const float centre = box->Offset().y * scale, half = box->size.y * std::fabs(scale) / 2;
    return {y + centre - half, y + centre + half};
}

// The extent of a piece of fixed ground: its solid box, else its origin and drawn width.
struct Span {
    float left = 0, right = 0, bottom = 0, top = 0;
};

Span SpanOf(const engine::SceneObject& ground) {
    const engine::Vec3 at = ground.GetTransform().Position();
    const auto* box = ground.GetComponent<engine::BoxCollider2D>();
    if (!box) return {at.x, at.x + PlatformPlacerUI::GetPlatformOffset(ground), at.y, at.y};
    const engine::Vec3 scale = ground.GetTransform().LossyScale();
    const float cx = at.x + box->Offset().x * scale.x, cy = at.y + box->Offset().y * scale.y;
    const float hw = box->size.x * std::fabs(scale.x) / 2, hh = box->size.y * std::fabs(scale.y) / 2;
    return {cx - hw, cx + hw, cy - hh, cy + hh};
}

// Fixed ground stands in a platform's way unless the platform passes above it with room for her
// to run on beneath it (she stands 0.96 tall).
bool Blocks(const Span& ground, Band band) {
    constexpr float kHeadroom = 1.0f;
    return band.bottom < ground.top + kHeadroom && band.top > ground.bottom;
}

}  // namespace

// The recorded world width comes first because an offer's plate may be at strip width just now.
// Without it the sprites are measured, and the result is infinite if none counts.
float PlatformPlacerUI::GetPlatformOffset(const engine::SceneObject& platform) {
    if (const Platform* p = platform.GetComponent<Platform>(); p && p->startSizeX > 0) return p->startSizeX;
    float best = std::numeric_limits<float>::infinity();
    NarrowestSprite(platform, best);
    return best;
}

bool PlatformPlacerUI::IsFixedGround(const engine::SceneObject& object) {
    return object.Tag() == GlobalParams::TAG_PLATFORMS && !object.GetComponent<Platform>();
}

float PlatformPlacerUI::LayingX(const engine::SceneObject& platform, int height) const {
    float x = currentXPosition;
    const float width = GetPlatformOffset(platform);
    if (!std::isfinite(x) || !std::isfinite(width)) return x;
    const Band band = BandAt(platform, startPosition.y + platformLevelHeight * static_cast<float>(height - 1));
    // High above the ground the cursor has just gone past, the path goes on over it.
    if (const engine::SceneObject* passed = passedGround_.Get()) {
        const Span span = SpanOf(*passed);
        if (std::fabs(span.right - x) < meetTolerance && !Blocks(span, band)) x -= pathEndBeforeIt_;
    }
    // Whether a platform laid at `at` would stand inside ground other than `ahead`.
    const auto inOtherGround = [&](float at, const engine::Collider* ahead) {
        for (const engine::Ref<engine::Collider>& ref : fixedGround_) {
            const engine::Collider* ground = ref.Get();
            if (!ground || ground == ahead || !ground->IsActiveAndEnabled()) continue;
            const Span span = SpanOf(ground->Object());
            if (Blocks(span, band) && span.right > at + meetTolerance && span.left < at + width - meetTolerance) return true;
        }
        return false;
    };
    // Ground in the way: end at its near edge, or start past its far edge when already over it. A
    // gap narrower than the platform (a teleport pad between two islands) is not filled from inside
    // the ground behind it: the platform goes on past the ground ahead.
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        for (const engine::Ref<engine::Collider>& ref : fixedGround_) {
            const engine::Collider* ground = ref.Get();
            if (!ground || !ground->IsActiveAndEnabled()) continue;
            const Span span = SpanOf(ground->Object());
            if (!Blocks(span, band)) continue;
            if (span.left > x + meetTolerance && span.left < x + width - meetTolerance) {
                x = inOtherGround(span.left - width, ground) ? span.right : span.left - width;
                moved = true;
            } else if (span.left <= x + meetTolerance && span.right > x + meetTolerance) {
                x = span.right;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return x;
}

const engine::SceneObject* PlatformPlacerUI::FixedGroundUnder(engine::Vec3 place) const {
    // A checkpoint stands on its ground's top; the start point stands where her centre is.
    constexpr float kBelowFeet = 0.6f;
    for (const engine::Ref<engine::Collider>& ref : fixedGround_) {
        const engine::Collider* ground = ref.Get();
        if (!ground || !ground->IsActiveAndEnabled()) continue;
        const Span span = SpanOf(ground->Object());
        if (place.x >= span.left && place.x < span.right && place.y - kBelowFeet <= span.top &&
            place.y - kBelowFeet >= span.bottom)
            return &ground->Object();
    }
    return nullptr;
}

void PlatformPlacerUI::OnEnabled() {
    if (ElementSetPlacerUI* strip = elementPlacerUI.Get())
        stripAndProbe_.push_back(strip->OnInited.Subscribe(this, &PlatformPlacerUI::Init));
    stripAndProbe_.push_back(Platform::OnPlatformSelected.Subscribe(this, &PlatformPlacerUI::PlatformSelectHandler));
    stripAndProbe_.push_back(
        PlacementOccupationChecker::OnPlatformDetected.Subscribe(this, &PlatformPlacerUI::PlatformDetecktedHandler));
}

void PlatformPlacerUI::OnDisabled() {
    stripAndProbe_.clear();
    // Init fills this list, not OnEnabled, so after a disable the level's events arrive again only
    // once the strip has raised OnInited anew.
    level_.clear();
}

void PlatformPlacerUI::Init() {
    LevelManager* lm = LevelManager::Find(GetEngine());
    if (!lm) return;
    platformSet.Take(lm);
    platformSpeed = lm->LevelSpeed();
    startPosition = lm->startPosition;
    currentXPosition = startPosition.x;
    passedGround_ = nullptr;
    fixedGround_.clear();
    for (engine::Collider* c : GetEngine().FindComponents<engine::Collider>(true))
        if (!c->IsTrigger() && IsFixedGround(c->Object())) fixedGround_.emplace_back(c);
    if (engine::SceneObject* checker = placementChecker.Get()) PlacePlatformChecker(*checker);
    level_.push_back(lm->OnNewStartSet.Subscribe(this, &PlatformPlacerUI::OnPlacePlatformOnRespawn));
    level_.push_back(lm->OnLevelSpeedChanged.Subscribe(this, &PlatformPlacerUI::OnLEvelSpeedChangedHandler));
}

void PlatformPlacerUI::OnPhysicsStep() {
    // The rule by which the world scrolls, so the cursor keeps its place relative to the world.
    LevelManager* lm = LevelManager::Find(GetEngine());
    // At speed 4 and a step of 0.02 s the cursor moves 0.08 to the left.
    if (lm && lm->IsLevelStart() && !lm->IsWorldIdle()) currentXPosition -= platformSpeed * engine::Time::FixedDeltaTime();
}

void PlatformPlacerUI::OnLEvelSpeedChangedHandler(float newSpeed) { platformSpeed = newSpeed; }

void PlatformPlacerUI::PlatformSelectHandler(int height) {
    // An empty row yields null: nothing is laid and the cursor stays, but the probe is still
    // re-armed.
    engine::SceneObject* platform = platformSet ? platformSet->PullPlatform(height) : nullptr;
    if (platform) PlacePlatform(*platform, height);
    if (engine::SceneObject* checker = placementChecker.Get()) PlacePlatformChecker(*checker);
}

void PlatformPlacerUI::PlacePlatform(engine::SceneObject& platform, int height) {
    const float x = LayingX(platform, height);
    platform.GetTransform().SetPosition(
        {x, startPosition.y + platformLevelHeight * static_cast<float>(height - 1), startPosition.z});
    currentXPosition = x + GetPlatformOffset(platform);
    passedGround_ = nullptr;
}

void PlatformPlacerUI::PlacePlatformChecker(engine::SceneObject& checker) {
    // Adding the width of a platform without measurable sprites makes the cursor infinite; the
    // probe then stays where it was.
    if (std::isinf(currentXPosition)) return;
    // Coming back to life makes the physics report every overlap of the boxes afresh at the next
    // step, so what already lies at the new place is reported although nothing moved into it.
    checker.SetActive(false);
    checker.SetActive(true);
    checker.GetTransform().SetPosition({currentXPosition, startPosition.y, startPosition.z});
}

void PlatformPlacerUI::PlatformDetecktedHandler(engine::SceneObject* platform) {
    if (!platform) return;
    if (IsFixedGround(*platform)) {
        // Further on, the gap before it is still to be filled; met, the path goes on past it.
        const Span span = SpanOf(*platform);
        const float end = span.right;
        if (span.left > currentXPosition + meetTolerance || currentXPosition >= end) return;
        pathEndBeforeIt_ = end - currentXPosition;
        passedGround_ = platform;
        currentXPosition = end;
        if (engine::SceneObject* checker = placementChecker.Get()) PlacePlatformChecker(*checker);
        return;
    }
    if (currentXPosition >= platform->GetTransform().Position().x + deltaPos) return;  // not ahead of us
    currentXPosition += GetPlatformOffset(*platform);
    if (engine::SceneObject* checker = placementChecker.Get()) PlacePlatformChecker(*checker);
}

void PlatformPlacerUI::OnPlacePlatformOnRespawn(engine::Vec3 place, int height) {
    passedGround_ = nullptr;
    if (const engine::SceneObject* ground = FixedGroundUnder(place)) {
        currentXPosition = SpanOf(*ground).right;
    } else if (platformSet && platformSet->GetListCount(height) > 0) {
        currentXPosition = place.x;
        if (engine::SceneObject* platform = platformSet->PullPlatform(height)) {
            if (Platform* p = platform->GetComponent<Platform>()) {
                p->isMoving = true;
                p->IsSelectable(false);
            }
            PlacePlatform(*platform, height);
        }
    } else {
        currentXPosition = startPosition.x;
    }
    if (engine::SceneObject* checker = placementChecker.Get()) PlacePlatformChecker(*checker);
}

}  // namespace nilo
