/*
 * Two scene manager events drive this transition. A completed level load shows the pages, starts
 * one fade routine per page and sets isActivated, which lets OnFrame count the same duration down
 * and then hand over to the level. A menu or loader scene ends it early. The static singleton
 * marks the one live instance, and OnDestroyed cleans up after either ending.
 */
#include "scenes/_TestTextures1.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "common/GlobalParams.h"
#include "level/LevelManager.h"
#include "scenes/RippleEffect.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(_TestTextures1) {
    type.Field("comicCanvas", &_TestTextures1::comicCanvas)
        .Field("camera", &_TestTextures1::camera)
        .Field("transitionDuration", &_TestTextures1::transitionDuration);
}

void _TestTextures1::OnCreate() {
    engine::Time::SetTimeScale(1);
    if (singleton && singleton != this) {
        // The flag keeps a second instance from subscribing in OnEnabled and from blanking pages
        // in OnDestroyed.
        duplicate_ = true;
        GetEngine().Destroy(&Object());
        return;
    }
    singleton = this;
    if (engine::Camera* cam = camera.Get()) cameraGO = &cam->Object();
    SetRipple(false);
    GetEngine().KeepAcrossLoads(&Object());
}

void _TestTextures1::OnEnabled() {
    if (duplicate_) return;
    playSceneLoaded_ = ZorimSceneManager::OnPlaySceneLoaded.Subscribe(this, &_TestTextures1::PlaySceneLoadedHandler);
    sceneLoaded_ = ZorimSceneManager::OnSceneLoaded.Subscribe(this, &_TestTextures1::SceneLoadedHandler);
}

void _TestTextures1::OnDisabled() {
    playSceneLoaded_.Reset();
    sceneLoaded_.Reset();
}

void _TestTextures1::SetRipple(bool on) {
    if (engine::SceneObject* cam = cameraGO.Get())
        if (auto* ripple = cam->GetComponent<RippleEffect>()) ripple->SetEnabled(on);
}

void _TestTextures1::PlaySceneLoadedHandler(std::string) {
    isActivated = true;
    for (const auto& canvas : comicCanvas) {
        engine::SceneObject* c = canvas.Get();
        if (!c) continue;
        c->SetActive(true);
        engine::CanvasGroup* group = c->GetComponent<engine::CanvasGroup>();
        if (!group) group = c->AddComponent<engine::CanvasGroup>();
        // Each fade gets its own copy of the duration, because OnFrame counts the field itself
        // down.
        StartRoutine(FadeCanvas(canvas, 0, transitionDuration));
    }
    if (engine::SceneObject* cam = cameraGO.Get()) cam->SetActive(true);
    SetRipple(true);
}

engine::Routine _TestTextures1::FadeCanvas(engine::Ref<engine::SceneObject> canvas, float alpha, float time) {
    engine::CanvasGroup* group = canvas ? canvas->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) co_return;
    const float start = group->alpha;
    // With time 1 and frames of 0.25 s, a page starting at alpha 1 shows 1, 0.75, 0.5 and 0.25,
    // then exactly 0 after the loop. A time of zero or less skips the loop and the division.
    for (float t = 0; t < 1 && time > 0; t += engine::Time::DeltaTime() / time) {
        // The page can be destroyed during the wait, so its reference is checked before the raw
        // group pointer is used again.
        if (!canvas) co_return;
        group->alpha = start + (alpha - start) * t;
        co_await engine::NextFrame();
    }
    if (canvas) group->alpha = alpha;
}

void _TestTextures1::OnFrame() {
    if (!isActivated) return;
    if (transitionDuration > 0) transitionDuration -= engine::Time::DeltaTime();
    if (transitionDuration > 0) return;
    isActivated = false;
    // Cleared before SetReady, so code run by that call already finds no transition.
    singleton = nullptr;
    if (LevelManager* level = LevelManager::Find(GetEngine())) level->SetReady();
    GetEngine().Destroy(&Object());
}

void _TestTextures1::SceneLoadedHandler(engine::Scene& scene) {
    const std::string& name = scene.Name();
    // A scene matches if its name merely contains one of these three.
    for (const std::string* menu : {&GlobalParams::SCENE_MAIN_MENU, &GlobalParams::SCENE_LEVELS_MENU, &GlobalParams::SCENE_LOADER})
        if (name.find(*menu) != std::string::npos) {
            StopAllRoutines();
            GetEngine().Destroy(&Object());
            return;
        }
}

void _TestTextures1::OnDestroyed() {
    if (duplicate_) return;
    // A fade cut short would otherwise leave its page partly visible.
    for (const auto& canvas : comicCanvas)
        if (canvas)
            if (auto* group = canvas->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
    isActivated = false;
    StopAllRoutines();
    if (singleton == this) singleton = nullptr;
}

}  // namespace nilo
