#include "level/MovableObject.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "level/LevelManager.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(MovableObject) { type.Field("isMoving", &MovableObject::isMoving); }

void MovableObject::MovableCreate() {
    created_ = true;
    Subscribe();
}

void MovableObject::MovableEnabled() {
    if (created_ && !subscribed_) Subscribe();
}

void MovableObject::Subscribe() {
    if (!levelManager) {
        // The singleton, or a manager whose own creation has not run yet.
        levelManager = LevelManager::singleton ? LevelManager::singleton
                                               : GetEngine().FindComponent<LevelManager>(true);
    }
    if (LevelManager* lm = levelManager.Get()) {
        lm->OnAddOffsetToAllObjects.Add(this, &MovableObject::OnAddOffsetToAllObjectsHandler);
        subscribed_ = true;
    } else if (!waitingForLevel_) {
        ZorimSceneManager::OnPlaySceneLoaded.Add(this, &MovableObject::OnPlaySceneLoadedHandler);
        waitingForLevel_ = true;
    }
}

void MovableObject::OnPlaySceneLoadedHandler(std::string) {
    ZorimSceneManager::OnPlaySceneLoaded.Remove(this, &MovableObject::OnPlaySceneLoadedHandler);
    waitingForLevel_ = false;
    if (!levelManager) levelManager = LevelManager::singleton;
    if (LevelManager* lm = levelManager.Get()) {
        lm->OnAddOffsetToAllObjects.Add(this, &MovableObject::OnAddOffsetToAllObjectsHandler);
        subscribed_ = true;
    }
}

void MovableObject::MovablePhysicsStep() {
    LevelManager* lm = levelManager.Get();
    if (!lm || !isMoving || !lm->IsLevelStart() || lm->IsWorldIdle()) return;
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    p.x -= lm->LevelSpeed() * engine::Time::FixedDeltaTime();
    t.SetPosition(p);
}

void MovableObject::OnAddOffsetToAllObjectsHandler(float offset) {
    if (!isMoving) return;
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + engine::Vec3{offset, 0, 0});
}

void MovableObject::MovableDisabled() {
    if (LevelManager* lm = levelManager.Get()) lm->OnAddOffsetToAllObjects.Remove(this, &MovableObject::OnAddOffsetToAllObjectsHandler);
    ZorimSceneManager::OnPlaySceneLoaded.Remove(this, &MovableObject::OnPlaySceneLoadedHandler);
    subscribed_ = false;
    waitingForLevel_ = false;
}

}  // namespace nilo
