/*
 * Alternates between waiting and flying, driven by the physics step. While showInterval is
 * positive it only counts down; after that, each step moves the picture left and blends its height
 * and size by how much of the gap to the target is closed. A distnaceX of zero or less means the
 * current pass has not been measured yet. Hide parks the picture for the next pass.
 */
#include "effects/FirstPlannRandomFlyer.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "common/GlobalParams.h"
#include "common/MathHelpers.h"

namespace nilo {

NILO_COMPONENT(FirstPlannRandomFlyer) {
    type.Field("picture", &FirstPlannRandomFlyer::picture)
        .Field("minTime", &FirstPlannRandomFlyer::minTime)
        .Field("maxTime", &FirstPlannRandomFlyer::maxTime)
        .Field("speed", &FirstPlannRandomFlyer::speed)
        .Field("mainCamera", &FirstPlannRandomFlyer::mainCamera)
        .Field("nilo", &FirstPlannRandomFlyer::nilo);
}

void FirstPlannRandomFlyer::OnFirstActive() {
    if (!picture) picture = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* p = picture.Get()) picTrans = &p->Object();
    if (!mainCamera)
        if (engine::SceneObject* cam = GetEngine().Find(GlobalParams::CAMERA_MAIN_NAME))
            mainCamera = cam->GetComponent<engine::Camera>();
    if (!nilo) nilo = GetEngine().Find(GlobalParams::NAME_PLAYER);
    // Only the whole part of the start time seeds the stream, so flyers whose start times share it
    // draw the same sequence.
    random_.InitState(static_cast<std::uint32_t>(engine::Time::TimeSinceStart()));
    showInterval = random_.Range(minTime, maxTime);
    // Must come before Hide, which uses this width to place the picture and then resets the local
    // scale to 1.
    if (engine::SpriteRenderer* p = picture.Get()) width = p->Width() * p->GetTransform().LossyScale().x;
    Hide();
}

void FirstPlannRandomFlyer::Hide() {
    engine::SceneObject* pic = picTrans.Get();
    if (!pic) return;
    engine::Transform& t = pic->GetTransform();
    if (engine::Camera* cam = mainCamera.Get()) {
        const engine::PixelSize screen = cam->TargetSize();
        // One picture width past the right edge, level with the screen, above it or below it.
        const float pixelsPerUnit = static_cast<float>(screen.h) / (2 * cam->orthographicSize);
        const int k = random_.Range(-1, 2);
        engine::Vec3 at = cam->ScreenToWorldPoint(
            {width * pixelsPerUnit + static_cast<float>(screen.w), static_cast<float>(screen.h * k), 0});
        at.z = 0;
        t.SetPosition(at);
    }
    t.SetLocalScale({1, 1, 1});
    if (engine::SpriteRenderer* p = picture.Get()) p->SetEnabled(false);
}

void FirstPlannRandomFlyer::OnPhysicsStep() {
    engine::SceneObject* pic = picTrans.Get();
    engine::SceneObject* her = nilo.Get();
    if (!pic || !her) return;
    const float step = engine::Time::DeltaTime();
    if (showInterval > 0) {
        showInterval -= step;
        return;
    }
    engine::Transform& t = pic->GetTransform();
    const engine::Vec3 at = t.Position();
    const engine::Vec3 target = her->GetTransform().Position();
    // Measured when the pass begins, not in Hide, since the target may move during the wait.
    if (distnaceX <= 0) {
        distnaceX = at.x - target.x;
        distnaceY = at.y - target.y;
        startPos = {at.x, at.y, 0};
    }
    if (at.x >= target.x && distnaceX > 0) {
        if (engine::SpriteRenderer* p = picture.Get()) p->SetEnabled(true);
        // Share of the gap already closed: starting 20 units away with 5 left gives 0.75. The
        // check above keeps the divisor positive.
        const float k = 1 - (at.x - target.x) / distnaceX;
        t.SetPosition({at.x - speed * step, MathHelpers::lerp(startPos.y, target.y, k) + 0.5f, 0});
        const float size = MathHelpers::lerp(3, 0, k);
        t.SetLocalScale({size, size, 1});
        return;
    }
    showInterval = random_.Range(minTime, maxTime);
    Hide();
    // Marks the next pass as unmeasured; otherwise it would reuse this one's start and distance.
    distnaceX = distnaceY = -1;
}

}  // namespace nilo
