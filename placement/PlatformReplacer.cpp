#include "placement/PlatformReplacer.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "common/ZorimDebug.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/Platform.h"
#include "level/PlatformSet.h"

namespace nilo {

NILO_COMPONENT(PlatformReplacer) {
    type.Field("hiddenPosition", &PlatformReplacer::hiddenPosition).Field("height", &PlatformReplacer::height);
}

namespace {
std::string PointText(engine::Vec3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}
}  // namespace

void PlatformReplacer::OnCreate() {
    // Every row is created before any trigger report, so the shared state is fresh for this level.
    isAllRowsReady = false;
    lowerPosition = {kFar, kFar, kFar};
    ++rowCount;
    counted_ = true;
}

// A level left before its rows were collected must not leave them counted: the next level would wait
// for them for ever and never open its strip.
void PlatformReplacer::OnDestroyed() {
    if (counted_) --rowCount;
    counted_ = false;
}

void PlatformReplacer::OnFirstActive() {
    elementPlacerUI = GetEngine().FindComponent<ElementSetPlacerUI>();
    LevelManager* lm = LevelManager::Find(GetEngine());
    elementPlacer.Take(lm);
    StartRoutine(AddManyPlatformsToList(lm ? lm->platformSetSize : 15));
}

void PlatformReplacer::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& o = other.Object();
    if (o.Tag() != GlobalParams::TAG_PLATFORMS) return;
    Platform* p = o.GetComponent<Platform>();
    if (!p) return;
    platformList.emplace_back(&o);
    --Platform::platformCount;
    const engine::Vec3 pos = o.GetTransform().Position();
    if (pos.x < lowerPosition.x) {
        lowerPosition = pos;
        ZorimDebug::Debug("lowerPosition: " + PointText(pos));
    }
    p->height = height;
    if (ElementSetPlacerUI* strip = elementPlacerUI.Get()) o.GetTransform().SetParent(&strip->GetTransform(), true);
}

engine::Routine PlatformReplacer::AddManyPlatformsToList(int maxCount) {
    while (Platform::platformCount > 0) co_await engine::NextFrame();
    // The trigger reports its platforms in whatever order the physics world keeps them, which
    // changes with what was loaded before; the row is laid out left to right and offered so.
    std::stable_sort(platformList.begin(), platformList.end(), [](const auto& a, const auto& b) {
        if (!a || !b) return static_cast<bool>(a) && !b;
        return a->GetTransform().Position().x < b->GetTransform().Position().x;
    });
    if (!platformList.empty() && static_cast<int>(platformList.size()) < maxCount) {
        Platform* first = platformList.front() ? platformList.front()->GetComponent<Platform>() : nullptr;
        while (first && static_cast<int>(platformList.size()) < maxCount) {
            engine::SceneObject* copy = first->DuplicatePlatform();
            if (!copy) break;
            platformList.emplace_back(copy);
            --Platform::platformCount;  // the copy counted itself at its creation
        }
    }
    std::vector<engine::SceneObject*> row;
    row.reserve(platformList.size());
    for (auto& r : platformList)
        if (r) row.push_back(r.Get());
    if (elementPlacer && !row.empty()) elementPlacer->AddElementList(row, height);
    // Side by side from the parking spot, a line per height: platforms piled on one spot would
    // touch each other in every physics step for as long as they wait.
    for (size_t i = 0; i < row.size(); ++i)
        row[i]->GetTransform().SetPosition(
            hiddenPosition + engine::Vec3{kParkingSpacing * static_cast<float>(i), kParkingSpacing * static_cast<float>(height - 1), 0});
    FinishRow();
}

void PlatformReplacer::FinishRow() {
    --rowCount;
    counted_ = false;
    isAllRowsReady = rowCount <= 0;
    Object().SetActive(false);
    if (!isAllRowsReady) return;
    if (LevelManager* lm = LevelManager::Find(GetEngine())) lm->startPosition = lowerPosition;
    ZorimDebug::Debug("Start position = " + PointText(lowerPosition));
    if (!OnAllPlatformsCollected.Empty()) OnAllPlatformsCollected.Raise();
    if (ElementSetPlacerUI* strip = elementPlacerUI.Get())
        if (!strip->isInited) strip->Init();
}

}  // namespace nilo
