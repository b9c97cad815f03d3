/*
 * Fits a box to one platform width when first active, then turns each collider entering it into an
 * event chosen by the collider's tag. The events are static, so all boxes raise the same ones;
 * obstacle and player reports carry the height that tells the rows apart, finish and platform
 * reports do not.
 */
#include "placement/PlacementOccupationChecker.h"

#include <string>

#include "engine/core/reflection.h"
#include "engine/physics/box_collider2d.h"
#include "common/GlobalParams.h"
#include "common/ZorimDebug.h"
#include "placement/PlatformPlacerUI.h"

namespace nilo {

NILO_COMPONENT(PlacementOccupationChecker) {
    type.Field("height", &PlacementOccupationChecker::height)
        .Field("isPlayerChecker", &PlacementOccupationChecker::isPlayerChecker)
        .Field("isPlatformsChecker", &PlacementOccupationChecker::isPlatformsChecker)
        .Field("platformExemplair", &PlacementOccupationChecker::platformExemplair);
}

void PlacementOccupationChecker::OnFirstActive() {
    thisCollider = GetComponent<engine::BoxCollider2D>();
    engine::BoxCollider2D* box = thisCollider.Get();
    if (!box) return;
    // It looks wherever the cursor stands, however far ahead of the view.
    box->SetLooksAround(true);
    const float w = platformExemplair ? PlatformPlacerUI::GetPlatformOffset(*platformExemplair) : 1.0f;
    box->SetSize({w, 1});
    // With the probe root at world x 0 the box spans 0..w: the span of the next platform once the
    // root stands at the cursor.
    engine::Vec3 p = GetTransform().Position();
    p.x = w / 2;
    GetTransform().SetPosition(p);
    // The smaller box keeps its centre, so things that only touch the edge of the span are not
    // reported. With w = 4 the player box is 3.2 by 0.5 and the platform box 2.64 by 0.5; with
    // both flags set the player size wins.
    if (isPlayerChecker) box->SetSize({w * playerCoef.x, 1 * playerCoef.y});
    else if (isPlatformsChecker) box->SetSize({w * platfCheckerCoef.x, 1 * platfCheckerCoef.y});
}

void PlacementOccupationChecker::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& o = other.Object();
    const std::string& tag = o.Tag();
    // A player box leaves here whatever the tag, so it never reports deadly things, the finish or
    // platforms.
    if (isPlayerChecker) {
        if (tag != GlobalParams::TAG_PLAYER) return;
        if (!OnObstacleInPlacementZoneDetected.Empty()) OnObstacleInPlacementZoneDetected.Raise(height);
        if (!OnPlayerInPlacementZoneDetected.Empty()) OnPlayerInPlacementZoneDetected.Raise(height);
        return;
    }
    // Platform boxes also report obstacles and the finish, so two boxes of one height can report
    // the same obstacle twice.
    if (tag == GlobalParams::TAG_DEADLY) {
        ZorimDebug::Debug("Obstacle detected: " + o.Name() + " height: " + std::to_string(height));
        if (!OnObstacleInPlacementZoneDetected.Empty()) OnObstacleInPlacementZoneDetected.Raise(height);
    } else if (tag == GlobalParams::TAG_FINISH) {
        if (!OnFinishDetected.Empty()) OnFinishDetected.Raise();
    } else if (isPlatformsChecker && tag == GlobalParams::TAG_PLATFORMS) {
        if (!OnPlatformDetected_Early.Empty()) OnPlatformDetected_Early.Raise();
        if (!OnPlatformDetected.Empty()) OnPlatformDetected.Raise(&other.Object());
    }
}

}  // namespace nilo
