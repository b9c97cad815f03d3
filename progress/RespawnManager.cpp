/*
 * Records the start positions of the player and the follower, then the last checkpoint reached,
 * and uses them to restore the scene on OnPlayerRespawn. A RespawnPoint reports through
 * RespawnReached; later OnRespawnRequired combines that checkpoint's stored and current positions
 * into an offset for the level manager. With no checkpoint reached, the offset is 0 and the player
 * returns to the start position unlifted.
 */
#include "progress/RespawnManager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/singleton.h"
#include "level/LevelManager.h"
#include "progress/RespawnPoint.h"

namespace nilo {

NILO_COMPONENT(RespawnManager) { type.Field("startPoint", &RespawnManager::startPoint); }

RespawnManager::~RespawnManager() { engine::ReleaseSingleton(_singleton, this); }

void RespawnManager::OnCreate() {
    if (!engine::ClaimSingleton(_singleton, this)) {
        isDuplicate_ = true;
        GetEngine().Destroy(this);
    }
}

void RespawnManager::OnFirstActive() {
    // A rejected second instance must not move the player or subscribe, or a respawn would be
    // handled twice.
    if (isDuplicate_) return;
    levelManager = LevelManager::Find(GetEngine());
    if (engine::SceneObject* follower = GetEngine().Find("Tornado!")) {
        followerGO = follower;
        followerStartPosition = follower->GetTransform().Position();
    }
    auto* lm = levelManager.Get();
    if (!lm) return;
    playerGO = lm->PlayerGO();
    if (engine::SceneObject* player = playerGO.Get()) {
        if (RespawnPoint* start = startPoint.Get()) player->GetTransform().SetPosition(start->GetTransform().Position());
        // Read after the move to the start point, because playerDelta and the respawn position are
        // both measured from it.
        startPosition = player->GetTransform().Position();
    }
    respawnRequired_ = lm->OnPlayerRespawn.Subscribe(this, &RespawnManager::OnRespawnRequired);
}

void RespawnManager::OnDisabled() {
    respawnRequired_.Reset();
    engine::ReleaseSingleton(_singleton, this);
}

void RespawnManager::OnDestroyed() {
    engine::ReleaseSingleton(_singleton, this);
}

void RespawnManager::RespawnReached(RespawnPoint* rPoint) {
    lastRespawnPoint = rPoint;
    // How far along x the player stood from her start at the moment of contact; it has to be taken
    // now, since she moves on.
    if (engine::SceneObject* player = playerGO.Get()) playerDelta = player->GetTransform().Position().x - startPosition.x;
    OnRespawnPointReached.Raise(rPoint);
}

void RespawnManager::OnRespawnRequired() {
    auto* lm = levelManager.Get();
    if (!lm) return;
    RespawnPoint* point = lastRespawnPoint.Get();
    // The checkpoint has scrolled left by D since she reached it; shifting the world by D less her
    // own distance from the start puts it as far in front of her as it was then.
    const float delta =
        point ? point->metPosition.x - point->GetTransform().Position().x - playerDelta : 0.0f;
    // For example, a checkpoint met at x 10 and now at x 4, with the player 1 past her start,
    // gives 10 - 4 - 1 = 5.
    lm->SetOffset(delta);
    // The checkpoint's position is read after SetOffset, not reused from the delta. Subtracting
    // platformDeltaPos turns it into the position of the platform underneath.
    if (point) lm->SetNewStart(point->GetTransform().Position() - point->platformDeltaPos, point->height);
    // The absolute value below lifts her for negative heights as well: height 2 or -2 gives 2.6,
    // height 0 gives none.
    const int h = point ? point->height : 0;
    if (engine::SceneObject* player = playerGO.Get())
        player->GetTransform().SetPosition(startPosition + engine::Vec3{0, std::abs(h) * kLiftPerHeight, 0});
    if (engine::SceneObject* follower = followerGO.Get()) follower->GetTransform().SetPosition(followerStartPosition);
}

}  // namespace nilo
