#include "placement/Platform.h"

#include <cmath>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "common/ZorimDebug.h"
#include "placement/PlatformReuser.h"

namespace nilo {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

NILO_COMPONENT(Platform) {
    type.Base("MovableObject")
        .Field("mainSprite", &Platform::mainSprite)
        .Field("backgrSprite", &Platform::backgrSprite)
        .Field("selectableColor", &Platform::selectableColor)
        .Field("blockedColor", &Platform::blockedColor)
        .Field("defaultBackgrColor", &Platform::defaultBackgrColor)
        .Field("placementSizeX", &Platform::placementSizeX)
        .Field("height", &Platform::height)
        .Field("untouchedPlatformGO", &Platform::untouchedPlatformGO)
        .Field("offerLook", &Platform::offerLook)
        .Field("blockedMark", &Platform::blockedMark);
}

namespace {
constexpr engine::Color kTransparent{0, 0, 0, 0};
}

bool Platform::BackgroundIsSliced() const {
    engine::SpriteRenderer* b = backgrSprite.Get();
    return b && b->drawMode != engine::SpriteDrawMode::Simple;
}

void Platform::SetBackgroundWidth(float width) {
    if (BackgroundIsSliced()) backgrSprite->SetWidth(width);
}

void Platform::PlatformCreate() {
    MovableCreate();
    ++platformCount;
    if (BackgroundIsSliced() && startSizeX <= 0) {
        startSizeX = backgrSprite->Width();
        ZorimDebug::Debug("startSizeX: " + std::to_string(startSizeX));
    }
    if (defaultBackgrColor == kTransparent && backgrSprite) defaultBackgrColor = backgrSprite->color;
    IsSelectable(true);
    isMoving = false;
}

void Platform::IsSelectable(bool value) {
    isSelectable = value;
    if (engine::SpriteRenderer* b = backgrSprite.Get()) b->color = value ? selectableColor : defaultBackgrColor;
    if (engine::SpriteRenderer* m = mainSprite.Get()) m->SetEnabled(!value);
    SetBackgroundWidth(value ? placementSizeX : startSizeX);
    if (engine::SceneObject* offer = offerLook.Get()) offer->SetActive(value);
    if (engine::SceneObject* mark = blockedMark.Get()) mark->SetActive(false);
}

void Platform::SetState(bool isBlocked) {
    isSelectable = !isBlocked;
    if (engine::SpriteRenderer* b = backgrSprite.Get()) b->color = isBlocked ? blockedColor : selectableColor;
    if (engine::SceneObject* mark = blockedMark.Get()) mark->SetActive(isBlocked);
}

// The road of one tap, since the event hops cannot be followed by reading:
//   1. Here (an offer in the strip, reached through the strip camera by a tap the interface did not
//      take): a one-frame selection lock, OnPlayEffect (PlatformSlectionEffect's particle burst), then
//      the class-wide OnPlatformSelected(h), which the sound (AudioMatchController's pick) hears too.
//   2. PlatformPlacerUI::PlatformSelectHandler: the cursor pulls the front platform of height h from
//      the pool (PlatformSet::PullPlatform), lays it at the cursor, at start y + level height * (h - 1),
//      moves the cursor past it and re-arms the probe (PlacePlatformChecker: off and on again).
//   3. The pull raises PlatformSet::OnPlatformRemoved(h): ElementSetPlacerUI unblocks its offers and
//      shows the next platform of that row 0.1 s later (DelayedPlacePlatformInSlot).
//   4. At the next physics step the re-armed probe (PlacementOccupationChecker::OnTriggerEnter) reports
//      what lies at the new place: an obstacle or the player blocks that height's offer, the finish
//      closes the strip, a platform moves the cursor on past it.
// The laid platform then scrolls with the world until the reuser hands it back to the pool.
void Platform::OnTapped() {
    if (isBlockedForSelection) return;
    if (!isSelectable) {
        // Shown blocked, so nothing is laid: the offer shakes its head instead of sparkling.
        StopRoutine(shake_);
        ShiftLook(-shakeOffset_);
        shake_ = StartRoutine(ShakeRefused());
        if (!OnSelectionRefused.Empty()) OnSelectionRefused.Raise(GetPlatformCenter());
        return;
    }
    isBlockedForSelection = true;
    // "After the duration of the current frame" in scaled time. A frame at time scale 0 lasts
    // nothing, yet the lock must then hold until time runs again, so the wait never drops to zero.
    const float frame = engine::Time::DeltaTime();
    Invoke([this] { removeBlock(); }, frame > 0 ? frame : 1e-4f);
    if (!OnPlayEffect.Empty()) OnPlayEffect.Raise(GetPlatformCenter());
    if (!OnPlatformSelected.Empty()) OnPlatformSelected.Raise(height);
    IsSelectable(false);
    if (engine::SpriteRenderer* b = backgrSprite.Get()) b->color = defaultBackgrColor;
    SetBackgroundWidth(startSizeX);
    isMoving = true;
}

void Platform::ShiftLook(float dx) {
    for (engine::SpriteRenderer* look : {mainSprite.Get(), backgrSprite.Get()})
        if (look && &look->Object() != &Object()) {
            engine::Vec3 p = look->GetTransform().LocalPosition();
            p.x += dx;
            look->GetTransform().SetLocalPosition(p);
        }
    shakeOffset_ += dx;
}

engine::Routine Platform::ShakeRefused() {
    // Three quick swings to the side that die away, on the looks so that the strip may still move
    // the offer itself meanwhile.
    constexpr float kSwings = 3;
    for (float t = 0; t < refusedShakeSeconds; t += engine::Time::UnscaledDeltaTime()) {
        const float fade = 1 - t / refusedShakeSeconds;
        ShiftLook(refusedShakeWidth * fade * std::sin(2 * kPi * kSwings * t / refusedShakeSeconds) - shakeOffset_);
        co_await engine::NextFrame{};
    }
    ShiftLook(-shakeOffset_);
}

engine::Vec3 Platform::GetPlatformCenter() const {
    engine::Vec3 p = GetTransform().Position();
    engine::SpriteRenderer* b = backgrSprite.Get();
    if (!b) return p;
    engine::Vec2 e = b->BoundsExtents();
    return p + engine::Vec3{e.x, -e.y, 0};
}

void Platform::OnAddOffsetToAllObjectsHandler(float) {
    if (!isMoving) return;
    // A respawn clears the path: every laid platform goes to the reuser, which pools it again.
    if (PlatformReuser* reuser = GetEngine().FindComponent<PlatformReuser>())
        GetTransform().SetPosition(reuser->GetTransform().Position());
}

engine::SceneObject* Platform::DuplicatePlatform() {
    engine::SceneObject* source = untouchedPlatformGO.Get();
    if (!source) {
        source = &Object();
        untouchedPlatformGO = source;
    }
    const engine::Transform& t = source->GetTransform();
    engine::SceneObject* copy = GetEngine().Instantiate(*source, t.Position());
    if (!copy) return nullptr;
    copy->GetTransform().SetRotation(t.Rotation());
    copy->SetActive(true);
    // The copy measured the template's plate as it is now, which may be at strip width.
    if (startSizeX > 0)
        if (Platform* p = copy->GetComponent<Platform>()) p->startSizeX = startSizeX;
    return copy;
}

void Platform::OnDestroyed() {
    // Leaving a level destroys every platform, so the next level starts with both cleared.
    platformCount = 0;
    isBlockedForSelection = false;
}

}  // namespace nilo
