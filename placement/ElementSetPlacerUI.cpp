/*
 * Lays out the front platform of each height's queue as an offer in its own slot, and blocks or
 * frees those offers. Init ties it to the level's pool; from then on a list change re-places every
 * offer, while a removal fills the one slot after a delay. The placement probes report separately:
 * an obstacle blocks the front offer of a height, a detected platform frees the offers, and the
 * finish switches the strip's camera off until a respawn. One offer can also be blocked at random,
 * and that block outlasts the general unblocking.
 */
#include "placement/ElementSetPlacerUI.h"

#include <algorithm>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider2d.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "placement/PlacementOccupationChecker.h"
#include "placement/Platform.h"
#include "level/PlatformSet.h"

namespace nilo {

NILO_COMPONENT(ElementSetPlacerUI) {
    type.Field("placementPosition", &ElementSetPlacerUI::placementPosition)
        .Field("elementSpaces", &ElementSetPlacerUI::elementSpaces)
        .Field("platformShowTimeDelay", &ElementSetPlacerUI::platformShowTimeDelay);
}

void ElementSetPlacerUI::OnCreate() { platformCameraGO = GetEngine().Find(GlobalParams::CAMERA_PLATFORM_NAME); }

// These subscriptions are made anew at each enable, unlike those to the pool and level, which Init
// makes.
void ElementSetPlacerUI::OnEnabled() {
    probeReports_.push_back(
        PlacementOccupationChecker::OnObstacleInPlacementZoneDetected.Subscribe(this, &ElementSetPlacerUI::OnBlockedHandler));
    probeReports_.push_back(
        PlacementOccupationChecker::OnFinishDetected.Subscribe(this, &ElementSetPlacerUI::OnFinishDetectedHandler));
    probeReports_.push_back(
        PlacementOccupationChecker::OnPlatformDetected_Early.Subscribe(this, &ElementSetPlacerUI::PlatformDetecktedHandler));
}

void ElementSetPlacerUI::OnDisabled() {
    probeReports_.clear();
    // Init is not run again on a later enable, so neither are these.
    poolAndLevel_.clear();
}

void ElementSetPlacerUI::Init() {
    LevelManager* lm = LevelManager::Find(GetEngine());
    elementPlacer.Take(lm);
    if (elementPlacer) {
        poolAndLevel_.push_back(elementPlacer->OnPlatformRemoved.Subscribe(this, &ElementSetPlacerUI::PlatformRemoveHandler));
        poolAndLevel_.push_back(
            elementPlacer->OnPlatformListChanged.Subscribe(this, &ElementSetPlacerUI::OnPlatformListChangedHandler));
    }
    // Before the placement cursor subscribes its own, so at a respawn the offers are freed first.
    if (lm) poolAndLevel_.push_back(lm->OnNewStartSet.Subscribe(this, &ElementSetPlacerUI::OnRespawnHandler));
    // Platforms pooled before the subscriptions above raised their events unheard, so the offers
    // are placed once here.
    PlaceElements();
    isInited = true;
    OnInited.Raise();
}

// Null when there is no pool, the height is absent, its queue is empty or its front reference is
// empty.
engine::SceneObject* ElementSetPlacerUI::Front(int height) const {
    if (!elementPlacer) return nullptr;
    const PlatformSet::Queue* q = elementPlacer->GetList(height);
    return q && !q->empty() ? q->front().Get() : nullptr;
}

std::vector<int> ElementSetPlacerUI::Heights() const {
    std::vector<int> heights;
    if (elementPlacer)
        for (const auto& [height, queue] : elementPlacer->Entries()) heights.push_back(height);
    // The pool lists heights in first-added order; callers get them ascending.
    std::sort(heights.begin(), heights.end());
    return heights;
}

// The slot lies index times the element's own height plus the spacing away from placementPosition.
// With a start y of 1, a height of 2, a spacing of 0.5 and index 3, y is 1 + 6 + 1.5 = 8.5.
// Without a collider only the spacing counts. The absolute scale keeps a vertically flipped box
// from reversing the stack.
engine::Vec3 ElementSetPlacerUI::GetPlacePosition(int index, engine::SceneObject& element) const {
    float colliderHeight = 0;
    // A box's own height: the physics bounds carry a skin that would creep into every slot.
    if (auto* box = element.GetComponentInChildren<engine::BoxCollider2D>(true))
        colliderHeight = box->size.y * std::fabs(box->GetTransform().LossyScale().y);
    else if (auto* c = element.GetComponentInChildren<engine::Collider>(true))
        colliderHeight = c->Bounds().h;
    const float i = static_cast<float>(index);
    return placementPosition + engine::Vec3{0, colliderHeight * i, 0} + elementSpaces * i;
}

// The height itself serves as the slot index. A hidden slot adds its displacement here, so every
// placement respects it.
engine::Vec3 ElementSetPlacerUI::OfferPosition(int height, engine::SceneObject& front) const {
    const auto hidden = hiddenSlots_.find(height);
    return GetPlacePosition(height, front) + (hidden != hiddenSlots_.end() ? hidden->second : engine::Vec3{});
}

void ElementSetPlacerUI::PlaceElements() {
    if (!elementPlacer) return;
    for (auto& [height, queue] : elementPlacer->Entries())
        if (!queue.empty())
            if (engine::SceneObject* front = queue.front().Get())
                front->GetTransform().SetPosition(OfferPosition(height, *front));
}

void ElementSetPlacerUI::PlacePlatformInSlot(int height) {
    if (engine::SceneObject* front = Front(height)) front->GetTransform().SetPosition(OfferPosition(height, *front));
}

void ElementSetPlacerUI::HideSlot(int height, engine::Vec3 awayBy) {
    // Remembered rather than applied once, so an offer that reaches this slot later is also placed
    // out of the way until ShowSlot.
    hiddenSlots_[height] = awayBy;
    PlacePlatformInSlot(height);
}

void ElementSetPlacerUI::ShowSlot(int height) {
    hiddenSlots_.erase(height);
    PlacePlatformInSlot(height);
}

engine::Routine ElementSetPlacerUI::DelayedPlacePlatformInSlot(int height) {
    co_await engine::WaitSeconds(platformShowTimeDelay);
    // The front is looked up after the wait, so whichever platform leads the queue by then is
    // placed.
    PlacePlatformInSlot(height);
}

void ElementSetPlacerUI::PlatformRemoveHandler(int height) {
    // The pool raises this event after the pop, so the new front is freed and the pulled platform
    // is left alone.
    UnblockPlatforms();
    StartRoutine(DelayedPlacePlatformInSlot(height));
}

// The height is ignored: every slot is laid out again.
void ElementSetPlacerUI::OnPlatformListChangedHandler(int) { PlaceElements(); }

void ElementSetPlacerUI::BlockPlatform(engine::SceneObject& platform, bool isBlocked) {
    if (Platform* p = platform.GetComponent<Platform>()) p->SetState(isBlocked);
}

void ElementSetPlacerUI::OnBlockedHandler(int height) {
    if (engine::SceneObject* front = Front(height)) BlockPlatform(*front, true);
}

void ElementSetPlacerUI::UnblockPlatforms() {
    if (!elementPlacer) return;
    for (auto& [height, queue] : elementPlacer->Entries()) {
        if (queue.empty()) continue;
        engine::SceneObject* front = queue.front().Get();
        // The randomly blocked offer is skipped, so probe reports and removals cannot free it;
        // UnBlockRandomPlatform does that.
        if (front && front != randomlyBlockedPlatform.Get()) BlockPlatform(*front, false);
    }
}

void ElementSetPlacerUI::PlatformDetecktedHandler() { UnblockPlatforms(); }

// Blocks one selectable front offer and returns its transform, or null when there is no pool or
// nothing can be selected.
engine::Transform* ElementSetPlacerUI::BlockRandomPlatform() {
    if (!elementPlacer) return nullptr;
    std::vector<engine::SceneObject*> selectable;
    for (auto& [height, queue] : elementPlacer->Entries()) {
        if (queue.empty()) continue;
        engine::SceneObject* front = queue.front().Get();
        Platform* p = front ? front->GetComponent<Platform>() : nullptr;
        if (p && p->IsSelectable()) selectable.push_back(front);
    }
    if (selectable.empty()) return nullptr;
    // The whole second is dropped before multiplying, so draws within one second repeat. The run's
    // seed shifts the sequence (seed 1 leaves it as it was), so seeds give different runs and one
    // seed the same run again.
    const auto seconds = static_cast<std::uint32_t>(std::floor(engine::Time::RealtimeSinceStartup()));
    const std::uint32_t runSeed = GetEngine().Options().seed;
    // At 12.7 s with seed 1 the state is 10 * 12 + 0 = 120. The arithmetic is unsigned, so large
    // products and seed 0 wrap around in a defined way.
    random_.InitState(10u * seconds + (runSeed - 1u) * 0x9E3779B9u);
    engine::SceneObject* chosen = selectable[static_cast<size_t>(random_.Range(0, static_cast<int>(selectable.size())))];
    randomlyBlockedPlatform = chosen;
    BlockPlatform(*chosen, true);
    return &chosen->GetTransform();
}

// The reference is dropped in any case, so a second call finds nothing to free.
void ElementSetPlacerUI::UnBlockRandomPlatform() {
    engine::SceneObject* p = randomlyBlockedPlatform.Get();
    randomlyBlockedPlatform.Reset();
    // A respawn may have laid the blocked offer in the world meanwhile: it keeps its world look.
    if (p && elementPlacer && elementPlacer->Contains(p)) BlockPlatform(*p, false);
}

void ElementSetPlacerUI::OnFinishDetectedHandler() {
    if (engine::SceneObject* cam = platformCameraGO.Get()) cam->SetActive(false);
}

void ElementSetPlacerUI::OnRespawnHandler(engine::Vec3, int) {
    // Frees the fronts that a probe blocked before the death; the camera comes back in case the
    // finish had switched it off.
    UnblockPlatforms();
    if (engine::SceneObject* cam = platformCameraGO.Get()) cam->SetActive(true);
}

}  // namespace nilo
