#pragma once
// The comic transition that carries an intro's pages into the level; while one is present the level
// manager waits for it instead of starting on its own. It lives on an object of the intro scene
// (with the comic canvases and its own camera below it) that survives the switch to the level: once
// the level has loaded, the pages fade out over `transitionDuration` seconds of game time under a
// ripple, then the level is told it may start. A menu or the loading scene loaded instead simply
// removes it.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/subscription.h"
#include "engine/render/camera.h"
#include "level/LevelStartGate.h"

namespace engine {
class Scene;
}

namespace nilo {

class _TestTextures1 : public LevelStartGate {
public:
    static inline _TestTextures1* singleton = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> comicCanvas;
    engine::Ref<engine::Camera> camera;
    float transitionDuration = 1;
    engine::Ref<engine::SceneObject> cameraGO;
    bool isActivated = false;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void PlaySceneLoadedHandler(std::string sceneName);
    void SceneLoadedHandler(engine::Scene& scene);
    void SetRipple(bool on);
    engine::Routine FadeCanvas(engine::Ref<engine::SceneObject> canvas, float alpha, float time);

    bool duplicate_ = false;
    engine::Subscription playSceneLoaded_;
    engine::Subscription sceneLoaded_;
};

}  // namespace nilo
