/*
 * Moves an object with the world in two ways: a small step left in each physics step, and a sudden
 * shift when the level manager raises its offset event. Creation subscribes to that event, or
 * waits for the next play scene when no manager is found yet. Disabling drops both subscriptions
 * and enabling restores them.
 */
#include "level/MovableObject.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "level/LevelManager.h"
#include "scenes/ZorimSceneManager.h"  // up a floor: an object made before its level manager waits for the scene manager's OnPlaySceneLoaded

namespace nilo {

NILO_COMPONENT(MovableObject) { type.Field("isMoving", &MovableObject::isMoving); }

void MovableObject::MovableCreate() {
    created_ = true;
    Subscribe();
    // Its colliders scroll with the world: far from the view they may rest out of the physics.
    for (engine::Collider* c : Object().GetComponentsInChildren<engine::Collider>(true)) c->SetMovesWithWorld(true);
}

void MovableObject::MovableEnabled() {
    // Before creation there is nothing to restore, and a live offset subscription must not be
    // doubled, or each shift would be applied twice.
    if (created_ && !offsetShifts_) Subscribe();
}

void MovableObject::Subscribe() {
    if (!levelManager) levelManager = LevelManager::Find(GetEngine());
    if (LevelManager* lm = levelManager.Get()) SubscribeToLevel(*lm);
    else if (!waitingForLevel_)
        waitingForLevel_ = ZorimSceneManager::OnPlaySceneLoaded.Subscribe(this, &MovableObject::OnPlaySceneLoadedHandler);
}

void MovableObject::SubscribeToLevel(LevelManager& lm) {
    offsetShifts_ = lm.OnAddOffsetToAllObjects.Subscribe(this, &MovableObject::OnAddOffsetToAllObjectsHandler);
}

void MovableObject::OnPlaySceneLoadedHandler(std::string) {
    waitingForLevel_.Reset();
    if (!levelManager) levelManager = LevelManager::Find(GetEngine());
    if (LevelManager* lm = levelManager.Get()) SubscribeToLevel(*lm);
}

void MovableObject::MovablePhysicsStep() {
    LevelManager* lm = levelManager.Get();
    if (!lm || !isMoving || !lm->IsLevelStart() || lm->IsWorldIdle()) return;
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    // At speed 2.5 and a step of 0.02 s, x falls by 0.05.
    p.x -= lm->LevelSpeed() * engine::Time::FixedDeltaTime();
    t.SetPosition(p);
}

void MovableObject::OnAddOffsetToAllObjectsHandler(float offset) {
    // An object that does not scroll keeps its place in a world shift too.
    if (!isMoving) return;
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + engine::Vec3{offset, 0, 0});
}

void MovableObject::MovableDisabled() {
    offsetShifts_.Reset();
    waitingForLevel_.Reset();
}

}  // namespace nilo
