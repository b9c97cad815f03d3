#pragma once
// A real headless engine with physics, a render system on a software (or null) target, input and
// the interface pass: the fixture for tap routing and layout tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/tap_handler.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::test {

// Writes "<object>: down", "<object>: up", "<object>: click" into a shared log.
class TapLog : public Component, public ITapHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override { log->push_back(Object().Name() + ": down"); }
    void OnPointerUp(const PointerEventData&) override { log->push_back(Object().Name() + ": up"); }
    void OnPointerClick(const PointerEventData&) override { log->push_back(Object().Name() + ": click"); }
};

class UIScene {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit UIScene(int width = 1280, int height = 720, bool pixels = false)
        : backend(pixels ? CreateSoftwareBackend(width, height) : CreateNullBackend(width, height)) {
        Physics2D::Install(engine);
        render = engine.AddSystem<RenderSystem>(*backend);
        ui = &UISystem::Install(engine);
        engine.CreateScene("test");
    }

    Camera& AddCamera(const std::string& name, Vec2 at, float size, Rect viewport, float depth) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition({at.x, at.y, -10});
        auto* c = o.AddComponent<Camera>();
        c->orthographicSize = size;
        c->rect = viewport;
        c->depth = depth;
        return *c;
    }
    // A world object with a box collider that logs its taps.
    SceneObject& AddTappable(const std::string& name, Vec2 at, Vec2 size) {
        SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        o.AddComponent<BoxCollider2D>()->SetSize(size);
        o.AddComponent<TapLog>()->log = &log;
        return o;
    }
    Canvas& AddCanvas(const std::string& name = "Canvas") {
        SceneObject& o = engine.CreateObject(name);
        o.AddComponent<UIRect>();
        return *o.AddComponent<Canvas>();
    }
    // An element pinned by its centre at `centre` (virtual units from the parent's lower-left corner).
    UIRect& AddElement(const std::string& name, SceneObject& parent, Vec2 centre, Vec2 size) {
        SceneObject& o = engine.CreateObject(name, &parent.GetTransform());
        auto* r = o.AddComponent<UIRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->anchoredPosition = centre;
        r->sizeDelta = size;
        return *r;
    }
    UIImage& AddImage(const std::string& name, SceneObject& parent, Vec2 centre, Vec2 size, Color color = {1, 1, 1, 1}) {
        UIRect& r = AddElement(name, parent, centre, size);
        auto* image = r.Object().AddComponent<UIImage>();
        image->color = color;
        return *image;
    }

    void Frame() { engine.RunFrame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A tap as the window reports it: down and up between two frames, routed in the next frame.
    void Tap(Vec2 screen, int pointer = 0) {
        InputState& s = InputSystem::Of(engine)->State();
        s.QueuePointer({PointerPhase::Down, pointer, screen});
        s.QueuePointer({PointerPhase::Up, pointer, screen});
        Frame();
    }
    void Pointer(PointerPhase phase, Vec2 screen, int pointer = 0) {
        InputSystem::Of(engine)->State().QueuePointer({phase, pointer, screen});
        Frame();
    }
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::unique_ptr<RenderBackend> backend;  // outlives the engine, whose render system draws into it
    Engine engine;
    RenderSystem* render = nullptr;
    UISystem* ui = nullptr;
    std::vector<std::string> log;
};

}  // namespace engine::test
