#include "placement/PlatformPlacerUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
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

}  // namespace

float PlatformPlacerUI::GetPlatformOffset(const engine::SceneObject& platform) {
    if (const Platform* p = platform.GetComponent<Platform>(); p && p->startSizeX > 0) return p->startSizeX;
    float best = std::numeric_limits<float>::infinity();
    NarrowestSprite(platform, best);
    return best;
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
    level_.clear();
}

void PlatformPlacerUI::Init() {
    LevelManager* lm = LevelManager::Find(GetEngine());
    if (!lm) return;
    platformSet.Take(lm);
    platformSpeed = lm->LevelSpeed();
    startPosition = lm->startPosition;
    currentXPosition = startPosition.x;
    if (engine::SceneObject* checker = placementChecker.Get()) PlacePlatformChecker(*checker);
    level_.push_back(lm->OnNewStartSet.Subscribe(this, &PlatformPlacerUI::OnPlacePlatformOnRespawn));
    level_.push_back(lm->OnLevelSpeedChanged.Subscribe(this, &PlatformPlacerUI::OnLEvelSpeedChangedHandler));
}

void PlatformPlacerUI::OnPhysicsStep() {
    // The rule by which the world scrolls, so the cursor keeps its place relative to the world.
    LevelManager* lm = LevelManager::Find(GetEngine());
    if (lm && lm->IsLevelStart() && !lm->IsWorldIdle()) currentXPosition -= platformSpeed * engine::Time::FixedDeltaTime();
}

void PlatformPlacerUI::OnLEvelSpeedChangedHandler(float newSpeed) { platformSpeed = newSpeed; }

void PlatformPlacerUI::PlatformSelectHandler(int height) {
    engine::SceneObject* platform = platformSet ? platformSet->PullPlatform(height) : nullptr;
    if (platform) PlacePlatform(*platform, height);
    if (engine::SceneObject* checker = placementChecker.Get()) PlacePlatformChecker(*checker);
}

void PlatformPlacerUI::PlacePlatform(engine::SceneObject& platform, int height) {
    platform.GetTransform().SetPosition(
        {currentXPosition, startPosition.y + platformLevelHeight * static_cast<float>(height - 1), startPosition.z});
    currentXPosition += GetPlatformOffset(platform);
}

void PlatformPlacerUI::PlacePlatformChecker(engine::SceneObject& checker) {
    if (std::isinf(currentXPosition)) return;
    // Coming back to life makes the physics report every overlap of the boxes afresh at the next
    // step, so what already lies at the new place is reported although nothing moved into it.
    checker.SetActive(false);
    checker.SetActive(true);
    checker.GetTransform().SetPosition({currentXPosition, startPosition.y, startPosition.z});
}

void PlatformPlacerUI::PlatformDetecktedHandler(engine::SceneObject* platform) {
    if (!platform) return;
    if (currentXPosition >= platform->GetTransform().Position().x + deltaPos) return;  // not ahead of us
    currentXPosition += GetPlatformOffset(*platform);
    if (engine::SceneObject* checker = placementChecker.Get()) PlacePlatformChecker(*checker);
}

void PlatformPlacerUI::OnPlacePlatformOnRespawn(engine::Vec3 place, int height) {
    if (platformSet && platformSet->GetListCount(height) > 0) {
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
